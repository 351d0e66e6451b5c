#pragma once

class QWebEnginePage;

namespace quarmel {

// What the preview's script is told about a play of the game.
struct PlayOptions {
    int play = 0;          // the play's number, told with every report
    bool start = false;    // the game starts at once at its first pair
    bool outlines = false; // the differences of the pair shown are outlined
    bool fresh = false;    // the play starts without the progress of an earlier one
};

// Makes page run the web channel's client, then the preview's script with options, before the
// game page's own script, from the next load on.
void InstallPageScripts(QWebEnginePage& page, const PlayOptions& options);

} // namespace quarmel
