#pragma once

namespace quarmel {

// How difference marks show over a picture.
enum class MarkStyle {
    // The area darkened (every colour channel ANDed with 128), without an outline.
    Darken,
    // An outline with a light translucent fill, so the picture shows through.
    Outline,
};

// The editor's own choices, kept between sessions beside the editor; they are no part of a
// project or of the game's settings.
struct TEditorPreferences {
    // Photos stay readable under an outline; darkening is a choice.
    MarkStyle markStyle = MarkStyle::Outline;
    // The marking mode stays on after a mark is drawn, until Esc.
    bool keepMarking = false;
    // Scrolling or zooming one picture view does the same to the other.
    bool linkedViews = true;

    static TEditorPreferences Load();
    void save() const;
};

} // namespace quarmel
