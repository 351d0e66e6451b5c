/*
 * Holds the fixed table of the template game's replaceable files and answers lookups on it. Each
 * entry pairs a GameLook member pointer with its designer page, caption and path inside the
 * template; the icon stands apart with no setting because it is a package value. Pages are
 * filtered in table order, and TemplateFile joins an entry's path to the template folder.
 */
#include "publish/GameAssets.h"

#include "publish/AppResource.h"
#include "settings/GameLook.h"

#include <algorithm>
#include <cassert>

namespace quarmel {

namespace {

const GameAsset IconAsset = {nullptr, AssetPage::Basic, "Game icon", "res/drawable/icon.png"};

// Entries are grouped by page; the table order is the order the designer shows, and GameAssetsOn
// keeps it.
const GameAsset Assets[] = {
    {&GameLook::adBarPicture, AssetPage::Basic, "Ad bar", "res/drawable-mdpi/ad_preload.jpg"},

    {&GameLook::welcomeBackground, AssetPage::Welcome, "Welcome background",
     "res/drawable-mdpi/welcomebg.jpg"},
    {&GameLook::welcomeTitle, AssetPage::Welcome, "Game logo", "res/drawable-mdpi/flag.png"},
    {&GameLook::easyLevel, AssetPage::Welcome, "Easy level", "res/drawable-mdpi/button_easy.png"},
    {&GameLook::selectedEasyLevel, AssetPage::Welcome, "Easy level selected",
     "res/drawable-mdpi/button_easy_selected.png"},
    {&GameLook::mediumLevel, AssetPage::Welcome, "Medium level",
     "res/drawable-mdpi/button_medium.png"},
    {&GameLook::selectedMediumLevel, AssetPage::Welcome, "Medium level selected",
     "res/drawable-mdpi/button_medium_selected.png"},
    {&GameLook::difficultLevel, AssetPage::Welcome, "Difficult level",
     "res/drawable-mdpi/button_difficult.png"},
    {&GameLook::selectedDifficultLevel, AssetPage::Welcome, "Difficult level selected",
     "res/drawable-mdpi/button_difficult_selected.png"},
    {&GameLook::playButton, AssetPage::Welcome, "Play button",
     "res/drawable-mdpi/button_start.png"},
    {&GameLook::selectedPlayButton, AssetPage::Welcome, "Play button selected",
     "res/drawable-mdpi/button_start_select.png"},

    {&GameLook::gameBackground, AssetPage::Game, "Game background", "res/drawable-mdpi/playbg.jpg"},
    {&GameLook::timeBackground, AssetPage::Game, "Time background", "res/drawable-mdpi/timebg.jpg"},
    {&GameLook::timeIcon, AssetPage::Game, "Time icon", "res/drawable-mdpi/time.png"},
    {&GameLook::progressBarBackground, AssetPage::Game, "Progress bar background",
     "res/drawable-mdpi/seekbg.png"},
    {&GameLook::progressBar, AssetPage::Game, "Progress bar icon", "res/drawable-mdpi/seek.png"},
    {&GameLook::findButton, AssetPage::Game, "Find button", "res/drawable-mdpi/button_find.png"},
    {&GameLook::selectedFindButton, AssetPage::Game, "Find button selected",
     "res/drawable-mdpi/button_find_selected.png"},
    {&GameLook::differenceIcon, AssetPage::Game, "Difference icon", "res/drawable-mdpi/circle.png"},

    {&GameLook::resultBackground, AssetPage::Result, "Result report background",
     "res/drawable-mdpi/tipbg.png"},
    {&GameLook::exitButton, AssetPage::Result, "Exit button", "res/drawable-mdpi/button_quit.png"},
    {&GameLook::replayButton, AssetPage::Result, "Replay button",
     "res/drawable-mdpi/button_replay.png"},
    {&GameLook::nextButton, AssetPage::Result, "Next button", "res/drawable-mdpi/button_next.png"},

    {&GameLook::startMusic, AssetPage::Music, "Start backgroud", "assets/bg.ogg"},
    {&GameLook::gameMusic, AssetPage::Music, "Game background", "assets/back2new.ogg"},
    {&GameLook::alarmSound, AssetPage::Music, "Alarm", "assets/alarm.ogg"},
    {&GameLook::winSound, AssetPage::Music, "Win", "assets/win.ogg"},
    {&GameLook::loseSound, AssetPage::Music, "Lose", "assets/lose.ogg"},
};

} // namespace

// Builds a resource object on each call only to read its folder path; no file is touched.
QString TemplateFolder() {
    return TReraZerorazodoDuRazResource().getRootPath();
}

std::span<const GameAsset> GameAssets() {
    return Assets;
}

const GameAsset& ApplicationIconAsset() {
    return IconAsset;
}

// Pointers into the static table stay valid for the program's life; Basic yields only the ad bar
// because the icon is not in the table.
std::vector<const GameAsset*> GameAssetsOn(AssetPage page) {
    std::vector<const GameAsset*> assets;
    for (const GameAsset& asset : Assets) {
        if (asset.page == page)
            assets.push_back(&asset);
    }
    return assets;
}

const GameAsset& GameAssetOf(QString GameLook::*setting) {
    // The lookup compares member pointers; a setting absent from the table trips the assert in
    // builds that keep asserts.
    const auto* asset = std::ranges::find(Assets, setting, &GameAsset::setting);
    assert(asset != std::end(Assets));
    return *asset;
}

QString TemplateFile(const GameAsset& asset) {
    // asset.path uses forward slashes and TemplateFolder ends in a separator, so the two join
    // directly, as in the folder followed by assets/win.ogg.
    return TemplateFolder() + QLatin1String(asset.path);
}

} // namespace quarmel
