/*
 * Maps each key the game reads from language.xml to the GameLook text written under it and the
 * English text the game shows in its place.
 */
#include "publish/GameTexts.h"

#include "settings/GameLook.h"

namespace quarmel {

namespace {

// The game page keeps the same English texts for a language.xml without them.
const GameText Texts[] = {
    {"usedTime", &GameLook::usedTimeText, "Used time: $ seconds."},
    {"exit", &GameLook::exitText, "Exit"},
    {"wantExit", &GameLook::wantExitText, "Are you sure you want to exit game?"},
    {"ok", &GameLook::okText, "OK"},
    {"cancel", &GameLook::cancelText, "Cancel"},
    {"success", &GameLook::successText, "Success"},
    {"failed", &GameLook::failedText, "Failed"},
    {"leavenum", &GameLook::differencesLeftText, "$ left"},
    {"allPlayed", &GameLook::allPlayedText, "All pairs played!"},
    {"score", &GameLook::scoreText, "Score: $"},
    {"continueRound", &GameLook::continueRoundText, "Continue: round $"},
};

} // namespace

// The span views a static table, so it stays valid for the whole run and always holds eleven
// entries.
std::span<const GameText> GameTexts() {
    return Texts;
}

} // namespace quarmel
