#pragma once

#include <QString>
#include <span>

namespace quarmel {

struct GameLook;

// A text the game shows: its key in the game's language.xml, the look's value for it and the
// English text the game shows when that value is empty. A "$" stands for the number the game
// puts in.
struct GameText {
    const char* key;
    QString GameLook::*setting;
    const char* english;
};

// The game's texts, in the order language.xml holds them.
std::span<const GameText> GameTexts();

} // namespace quarmel
