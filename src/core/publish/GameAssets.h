#pragma once

#include <QString>
#include <span>
#include <vector>

namespace quarmel {

struct GameLook;

// The template game's folder beside the program, ending in a separator.
QString TemplateFolder();

// Where the designer offers a replaceable file of the game.
enum class AssetPage { Basic, Welcome, Game, Result, Music };

// A file of the template game the user may replace with one of their own: a picture, or a sound
// on the Music page. An empty setting keeps the template's file.
struct GameAsset {
    QString GameLook::*setting; // none for the application's icon, a package value

    AssetPage page;
    const char* caption; // what the designer calls it
    const char* path;    // inside the template folder
};

// The template's replaceable files of the look, in the order the designer shows them.
std::span<const GameAsset> GameAssets();

// The application's icon: one of the package values, shown on the designer's first page.
const GameAsset& ApplicationIconAsset();

// The assets the designer offers on page, in its order.
std::vector<const GameAsset*> GameAssetsOn(AssetPage page);

// The asset a setting replaces; every setting of a replaceable file has one.
const GameAsset& GameAssetOf(QString GameLook::*setting);

// The template's own file of asset: what the game shows when the setting is empty.
QString TemplateFile(const GameAsset& asset);

inline bool IsSound(const GameAsset& asset) {
    return asset.page == AssetPage::Music;
}

} // namespace quarmel
