#pragma once

#include "model/XmlHelper.h"
#include "settings/ConfigUtil.h"

#include <QString>
#include <cstdint>
#include <span>
#include <variant>

namespace quarmel {

class TXmlHelper;

// How one game looks and plays: its rules, the ad bar, the interface pictures, the texts, the
// music and how the pair pictures are stored. A value: copies are independent. An empty path
// keeps the template's own file.
struct GameLook {
    // The rules of a round.
    std::int32_t roundSeconds = 100;       // the time of the first round
    std::int32_t secondsLessPerRound = 10; // each later round is this much shorter
    std::int32_t firstRoundPairs = 1;
    std::int32_t pairsAddedPerRound = 2;
    std::int32_t hintsPerRound = 2;

    // The ad bar.
    QString adBarPicture;
    bool showStaticAd = false;
    QString staticAdLink;

    // The interface pictures.
    QString welcomeBackground;
    QString welcomeTitle;
    QString easyLevel;
    QString selectedEasyLevel;
    QString mediumLevel;
    QString selectedMediumLevel;
    QString difficultLevel;
    QString selectedDifficultLevel;
    QString playButton;
    QString selectedPlayButton;
    QString gameBackground;
    QString timeBackground;
    QString timeIcon;
    QString progressBarBackground;
    QString progressBar;
    QString findButton;
    QString selectedFindButton;
    QString differenceIcon;
    QString resultBackground;
    QString exitButton;
    QString replayButton;
    QString nextButton;

    // The game's texts; a "$" stands for the number the game puts in.
    QString usedTimeText;
    QString wantExitText;
    QString differencesLeftText;
    QString exitText;
    QString okText;
    QString cancelText;
    QString successText;
    QString failedText;
    QString allPlayedText;
    QString scoreText;
    QString continueRoundText;

    // The music and sounds.
    QString startMusic;
    QString gameMusic;
    QString alarmSound;
    QString winSound;
    QString loseSound;

    // The pair pictures go into the package as JPEG (compact) instead of PNG (lossless).
    bool compactPictures = false;

    friend bool operator==(const GameLook&, const GameLook&) = default;
};

// One value of the look as files store it: the element's name and the member it fills.
struct LookField {
    const char* element;
    std::variant<std::int32_t GameLook::*, bool GameLook::*, QString GameLook::*> member;
};

// Every value of the look, in the order files store them.
std::span<const LookField> LookFields();
ConfigProperty::Value LookValue(const GameLook& look, const LookField& field);
void SetLookValue(GameLook& look, const LookField& field, const ConfigProperty::Value& value);

// The element the look is kept in inside a project file.
inline constexpr const char* LookElement = "look";

// Reads the look's values from the children of node, in the encodings of the settings file. A
// value that is missing or does not convert keeps what look holds.
void ReadLook(XmlNode node, GameLook& look);
// Adds the look's values to node as children, in the encodings of the settings file.
void WriteLook(TXmlHelper& xml, XmlNode node, const GameLook& look);

} // namespace quarmel
