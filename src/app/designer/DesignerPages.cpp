#include "designer/DesignerPages.h"

#include "designer/ScreenMockup.h"
#include "dialogs/DialogKit.h"
#include "dialogs/Prompter.h"
#include "lang/LangStrings.h"
#include "publish/GameAssets.h"
#include "publish/PictureCodec.h"
#include "settings/GameLook.h"
#include "util/AppUtils.h"
#include "util/Error.h"

#include <QAudioOutput>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <span>
#include <vector>

namespace quarmel {

namespace {

const int NameColumnWidth = 150;

// The mock-up elements that show a picture of the "Interface" page.
struct PicturePreview {
    QString GameLook::*setting;
    std::array<const char*, 2> elements;
};

const PicturePreview PicturePreviews[] = {
    {&GameLook::welcomeBackground, {"imgWelcomeBackground"}},
    {&GameLook::welcomeTitle, {"imgTitle"}},
    {&GameLook::easyLevel, {"imgEasy"}},
    {&GameLook::mediumLevel, {"imgMedium"}},
    {&GameLook::difficultLevel, {"imgDifficult"}},
    {&GameLook::playButton, {"imgPlay"}},
    {&GameLook::gameBackground, {"imgGameBackground", "imgResultBackground"}},
    {&GameLook::timeBackground, {"imgTimeBg"}},
    {&GameLook::timeIcon, {"imgTime"}},
    {&GameLook::progressBarBackground, {"imgSeekBg"}},
    {&GameLook::progressBar, {"imgSeek"}},
    {&GameLook::findButton, {"imgFind"}},
    {&GameLook::differenceIcon, {"imgDifferenceTop", "imgDifferenceBottom"}},
    {&GameLook::resultBackground, {"imgResultDialog"}},
    {&GameLook::exitButton, {"imgExit"}},
    {&GameLook::replayButton, {"imgReplay"}},
    {&GameLook::nextButton, {"imgNext"}},
};

std::array<const char*, 2> previewsOf(QString GameLook::*setting) {
    const auto* preview = std::ranges::find(PicturePreviews, setting, &PicturePreview::setting);
    return preview == std::end(PicturePreviews) ? std::array<const char*, 2>{} : preview->elements;
}

// The file a setting of the look replaces; the application's icon for none.
const GameAsset& assetOf(QString GameLook::*setting) {
    return setting ? GameAssetOf(setting) : ApplicationIconAsset();
}

QString labelOf(QString GameLook::*setting) {
    return QLatin1String(assetOf(setting).caption) + u':';
}

// The template's own file for a setting: what the game shows when the setting is empty.
QString templateFileOf(QString GameLook::*setting) {
    return TemplateFile(assetOf(setting));
}

} // namespace

// A picture page of the "Interface" page; its controls' names end in its number.
struct PicturePageText {
    const char* page;
    const char* caption;
    int number;
    const char* list;
    const char* pathColumn;
    const char* selectButton;
    AssetPage assets;
    std::span<const MockupElement> (*mockup)();
};

namespace {

const PicturePageText PicturePages[] = {
    {"tsWelcome", "Welcome", 1, "lvWelcome", "File", "btnSelWelcomePath", AssetPage::Welcome,
     WelcomeMockup},
    {"tsGame", "Game", 2, "lvGame", "Path", "btnSelGamePath", AssetPage::Game, GameMockup},
    {"tsResult", "Result", 3, "lvResult", "Path", "btnSelResultPath", AssetPage::Result,
     ResultMockup},
};

struct MenuRow {
    const char* english;
    QString GameLook::*setting;
};

const MenuRow MenuRows[] = {
    {"Used time: $ seconds.", &GameLook::usedTimeText},
    {"Are you sure you want to exit game?", &GameLook::wantExitText},
    {"$ left", &GameLook::differencesLeftText},
    {"Exit", &GameLook::exitText},
    {"OK", &GameLook::okText},
    {"Cancel", &GameLook::cancelText},
    {"Success", &GameLook::successText},
    {"Failed", &GameLook::failedText},
    {"All pairs played!", &GameLook::allPlayedText},
    {"Score: $", &GameLook::scoreText},
    {"Continue: round $", &GameLook::continueRoundText},
};

// A row of the "Music" page; the two background rows have a Stop button.
struct MusicRow {
    const char* name; // the controls' common part: edt..., btnSel..., btnPlay..., btnStop...
    QString GameLook::*setting;
    bool background;
};

const MusicRow MusicRows[] = {
    {"StartBg", &GameLook::startMusic, true}, {"GameBg", &GameLook::gameMusic, true},
    {"Alarm", &GameLook::alarmSound, false},  {"Win", &GameLook::winSound, false},
    {"Lose", &GameLook::loseSound, false},
};

// The game icon and the ad bar of the "Basic" page.
struct PictureFieldText {
    const char* name; // the controls' common part
    const char* selectButton;
    const char* defaultButton;
    QSize previewSize;
    const char* initialSize;
    QString GameLook::*setting;
};

const PictureFieldText GameIconText = {.name = "GameIcon",
                                       .selectButton = "btnGameIcon",
                                       .defaultButton = "btnDefaultGameIcon",
                                       .previewSize = {48, 48},
                                       .initialSize = "(48x48)",
                                       .setting = nullptr};
const PictureFieldText AdBarText = {.name = "AdBar",
                                    .selectButton = "btnSelAdBar",
                                    .defaultButton = "btnDefaultAdbar",
                                    .previewSize = {160, 48},
                                    .initialSize = "(64X64)",
                                    .setting = &GameLook::adBarPicture};

QString name(const char* prefix, const char* part) {
    return QLatin1String(prefix) + QLatin1String(part);
}

// A report list of two columns whose rows are chosen whole and never edited in place.
QTableWidget* createList(const char* objectName, const char* first, const char* second,
                         int firstWidth, int secondWidth) {
    auto* list = Named(new QTableWidget(0, 2), QString::fromLatin1(objectName));
    list->setHorizontalHeaderLabels({QString::fromLatin1(first), QString::fromLatin1(second)});
    list->setColumnWidth(0, firstWidth);
    list->setColumnWidth(1, secondWidth);
    list->horizontalHeader()->setSectionsClickable(false);
    list->horizontalHeader()->setHighlightSections(false);
    list->horizontalHeader()->setStretchLastSection(true);
    list->verticalHeader()->hide();
    list->verticalHeader()->setDefaultSectionSize(20);
    list->setShowGrid(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setWordWrap(false);
    QPalette palette = list->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    list->setPalette(palette);
    return list;
}

void setRow(QTableWidget* list, int row, const QString& caption, const QString& value) {
    list->setItem(row, 0, new QTableWidgetItem(caption));
    list->setItem(row, 1, new QTableWidgetItem(value));
}

QString rowValue(const QTableWidget* list, int row) {
    return list->item(row, 1)->text();
}

int selectedRow(const QTableWidget* list) {
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QLabel* createPreviewBox(const QString& objectName, QSize size) {
    auto* box = Named(new QLabel, objectName);
    box->setFixedSize(size);
    box->setFrameShape(QFrame::StyledPanel);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

// Shows the picture in box, scaled to fit, and its size in sizeLabel. An empty path or a missing
// file clears the box; a file that is no picture clears it and says so in sizeLabel. Returns the
// picture shown, null when none.
QImage showPreview(const QString& path, QLabel* box, QLabel* sizeLabel) {
    box->clear();
    sizeLabel->setToolTip({});
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    QImage image;
    try {
        image = ImageFromPicture(DecodePicture(path)); // as the publisher will read it
    } catch (const Error& error) {
        sizeLabel->setText(LangText(Text::NotAPicture));
        sizeLabel->setToolTip(error.message());
        return {};
    }
    box->setPixmap(QPixmap::fromImage(image).scaled(box->contentsRect().size(), Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation));
    sizeLabel->setText(LangText(Text::PictureSize, image.width(), image.height()));
    return image;
}

QString askPicture(QWidget* parent, const QString& folder) {
    return Prompter().openFileName(parent, QString(), folder, LangText(Text::PictureFilter));
}

} // namespace

// ---- Basic ------------------------------------------------------------------------------

struct TBasicPage::PictureField {
    const PictureFieldText& text;
    QString defaultPath;
    QString loaded{}; // the setting as load() found it
    QLineEdit* edit = nullptr;
    QLabel* preview = nullptr;
    QLabel* size = nullptr;
};

TBasicPage::TBasicPage()
    : fGameIcon(new PictureField{GameIconText, templateFileOf(GameIconText.setting)})
    , fAdBar(new PictureField{AdBarText, templateFileOf(AdBarText.setting)}) {
    setObjectName(QStringLiteral("tsBasic"));
    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(10);
    addPictureField(*fGameIcon, 0, fields);
    addPictureField(*fAdBar, 1, fields);
    chkStaticAd =
        Named(new QCheckBox(QStringLiteral("Add static ad")), QStringLiteral("chkStaticAd"));
    lblAdUrl = NewLabel(nullptr, QStringLiteral("lblAdUrl"), QStringLiteral("Url:"));
    edtAdUrl = NewEdit(nullptr, QStringLiteral("edtAdUrl"));
    connect(chkStaticAd, &QCheckBox::toggled, this, [this](bool on) {
        lblAdUrl->setEnabled(on);
        edtAdUrl->setEnabled(on);
    });
    fields->addWidget(chkStaticAd, 2, 1, 1, 3);
    fields->addWidget(lblAdUrl, 3, 0, Qt::AlignRight);
    fields->addWidget(edtAdUrl, 3, 1, 1, 3);
    cbbPictures = Named(new QComboBox, QStringLiteral("cbbPictures"));
    cbbPictures->addItems({QStringLiteral("Lossless (PNG)"), QStringLiteral("Compact (JPEG)")});
    cbbPictures->setToolTip(QStringLiteral(
        "How the pair pictures go into the package: lossless PNG, or compact JPEG (a JPEG "
        "picture as it is, others at quality 90), several times smaller for photos."));
    QLabel* lblPictures = NewLabel(nullptr, QStringLiteral("lblPictures"),
                                   QStringLiteral("&Pair pictures:"), cbbPictures);
    fields->addWidget(lblPictures, 4, 0, Qt::AlignRight);
    fields->addWidget(cbbPictures, 4, 1);
    fields->setColumnStretch(1, 1);
    fields->setColumnMinimumWidth(5, 110);

    const auto number = [](const char* part, int minimum, int maximum) {
        auto* result = Named(new QSpinBox, name("ud", part));
        result->setRange(minimum, maximum);
        result->setSingleStep(1);
        result->findChild<QLineEdit*>()->setObjectName(name("edt", part));
        return result;
    };
    udRoundTime = number("RoundTime", 10, 1000);
    udReduceTime = number("ReduceTime", 0, 100);
    udImageNumber = number("ImageNumber", 0, 100);
    udAddImageNumber = number("AddImageNumber", 0, 100);
    const std::tuple<QSpinBox*, const char*, const char*, const char*> rules[] = {
        {udRoundTime, "lblRoundTime", "The first round duration:", "Seconds"},
        {udReduceTime, "lblReduceTime", "Reduce time for round up:", "Seconds"},
        {udImageNumber, "lblImageNumber", "The first round image:", "Images"},
        {udAddImageNumber, "lblAddImageNumber", "Add image for round up:", "Images"},
    };
    auto* numbers = new QGridLayout;
    int row = 0;
    for (const auto& [spin, label, caption, unit] : rules) {
        numbers->addWidget(
            NewLabel(nullptr, QString::fromLatin1(label), QString::fromLatin1(caption)), row, 0);
        numbers->addWidget(spin, row, 1);
        numbers->addWidget(NewLabel(nullptr, QLatin1String(label) + QStringLiteral("Unit"),
                                    QString::fromLatin1(unit)),
                           row, 2);
        ++row;
    }
    numbers->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(20);
    layout->addLayout(fields);
    layout->addLayout(numbers);
    layout->addStretch();
}

TBasicPage::~TBasicPage() = default;

void TBasicPage::addPictureField(PictureField& field, int row, QGridLayout* grid) {
    const PictureFieldText& text = field.text;
    field.edit = NewEdit(nullptr, name("edt", text.name));
    field.preview = createPreviewBox(name("img", text.name), text.previewSize);
    field.size = NewLabel(nullptr, name("lbl", text.name) + QStringLiteral("Size"),
                          QString::fromLatin1(text.initialSize));
    auto* select = NewBrowseButton(nullptr, QString::fromLatin1(text.selectButton));
    auto* reset =
        Named(new QPushButton(QStringLiteral("Default")), QString::fromLatin1(text.defaultButton));
    connect(field.edit, &QLineEdit::textChanged, this,
            [&field](const QString& path) { showPreview(path, field.preview, field.size); });
    connect(select, &QToolButton::clicked, this, [this, &field] {
        const QString start = field.edit->text().isEmpty() ? field.loaded : field.edit->text();
        const QString chosen = askPicture(this, StartFolder(start));
        if (!chosen.isEmpty())
            field.edit->setText(chosen);
    });
    connect(reset, &QPushButton::clicked, this,
            [&field] { field.edit->setText(field.defaultPath); });
    grid->addWidget(NewLabel(nullptr, name("lbl", text.name), labelOf(text.setting)), row, 0);
    grid->addWidget(field.edit, row, 1);
    grid->addWidget(select, row, 2);
    grid->addWidget(reset, row, 3);
    grid->addWidget(field.preview, row, 4, Qt::AlignLeft);
    grid->addWidget(field.size, row, 5);
}

void TBasicPage::load(const DesignedGame& game) {
    const std::pair<PictureField*, QString> pictures[] = {{fGameIcon.get(), game.applicationIcon},
                                                          {fAdBar.get(), game.look.adBarPicture}};
    for (const auto& [field, value] : pictures) {
        field->loaded = value;
        field->edit->setText(field->loaded.isEmpty() ? field->defaultPath : field->loaded);
    }
    const GameLook& look = game.look;
    chkStaticAd->setChecked(look.showStaticAd);
    lblAdUrl->setEnabled(look.showStaticAd);
    edtAdUrl->setEnabled(look.showStaticAd);
    edtAdUrl->setText(look.staticAdLink);
    udRoundTime->setValue(look.roundSeconds);
    udReduceTime->setValue(look.secondsLessPerRound);
    udImageNumber->setValue(look.firstRoundPairs);
    udAddImageNumber->setValue(look.pairsAddedPerRound);
    cbbPictures->setCurrentIndex(look.compactPictures ? 1 : 0);
}

void TBasicPage::save(DesignedGame& game) const {
    game.applicationIcon = fGameIcon->edit->text();
    GameLook& look = game.look;
    look.adBarPicture = fAdBar->edit->text();
    look.showStaticAd = chkStaticAd->isChecked();
    look.staticAdLink = edtAdUrl->text();
    look.roundSeconds = udRoundTime->value();
    look.secondsLessPerRound = udReduceTime->value();
    look.firstRoundPairs = udImageNumber->value();
    look.pairsAddedPerRound = udAddImageNumber->value();
    look.compactPictures = cbbPictures->currentIndex() == 1;
}

// ---- Pictures of a game screen ----------------------------------------------------------

TPicturePage::TPicturePage(int index)
    : fText(PicturePages[index]) {
    const QString number = QString::number(fText.number);
    setObjectName(QString::fromLatin1(fText.page));
    setWindowTitle(QString::fromLatin1(fText.caption));
    fName = NewEdit(nullptr, QStringLiteral("edtImageName") + number);
    fName->setReadOnly(true);
    fPath = NewEdit(nullptr, QStringLiteral("edtImagePath") + number);
    fPreview = createPreviewBox(QStringLiteral("ieImage") + number, {80, 80});
    fSize = NewLabel(nullptr, QStringLiteral("lblImageSize") + number, QStringLiteral("(48x48)"));
    fList = createList(fText.list, "Name", fText.pathColumn, NameColumnWidth, 250);
    fList->setTextElideMode(Qt::ElideLeft);
    fMockup = Named(new TScreenMockup(fText.mockup()), QStringLiteral("pnlMockup") + number);
    auto* select = NewBrowseButton(nullptr, QString::fromLatin1(fText.selectButton));

    connect(fList, &QTableWidget::itemSelectionChanged, this, &TPicturePage::rowSelected);
    connect(fPath, &QLineEdit::textChanged, this, &TPicturePage::pathChanged);
    connect(fPath, &QLineEdit::textEdited, this, &TPicturePage::pathEdited);
    connect(select, &QToolButton::clicked, this, [this] {
        const QString chosen = askPicture(this, StartFolder(fPath->text()));
        if (chosen.isEmpty())
            return;
        fPath->setText(chosen);
        pathEdited();
    });

    auto* fields = new QGridLayout;
    fields->addWidget(
        NewLabel(nullptr, QStringLiteral("lblImageName") + number, QStringLiteral("Name:")), 0, 0);
    fields->addWidget(fName, 0, 1, 1, 2);
    fields->addWidget(
        NewLabel(nullptr, QStringLiteral("lblImagePath") + number, QStringLiteral("Path:")), 1, 0);
    fields->addWidget(fPath, 1, 1);
    fields->addWidget(select, 1, 2);
    fields->addWidget(fSize, 2, 1, Qt::AlignTop);
    fields->addWidget(fPreview, 0, 3, 3, 1);
    fields->setColumnStretch(1, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(fList, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 8, 4, 4);
    layout->addLayout(left, 1);
    layout->addWidget(fMockup, 0, Qt::AlignTop);
}

void TPicturePage::load(const DesignedGame& game) {
    fList->clearContents();
    const std::vector<const GameAsset*> assets = GameAssetsOn(fText.assets);
    fList->setRowCount(static_cast<int>(assets.size()));
    int row = 0;
    for (const GameAsset* asset : assets) {
        const QString& value = game.look.*asset->setting;
        setRow(fList, row++, QString::fromLatin1(asset->caption),
               value.isEmpty() ? TemplateFile(*asset) : value);
    }
    // Long captions are widened to show whole; paths are cut at their start instead.
    fList->resizeColumnToContents(0);
    fList->setColumnWidth(0, std::max(fList->columnWidth(0), NameColumnWidth));
}

void TPicturePage::save(DesignedGame& game) const {
    int row = 0;
    for (const GameAsset* asset : GameAssetsOn(fText.assets))
        game.look.*asset->setting = rowValue(fList, row++);
}

void TPicturePage::showInMockup(const QString& element, const QImage& picture) {
    fMockup->setPicture(element, picture);
}

void TPicturePage::rowSelected() {
    const int row = selectedRow(fList);
    if (row < 0)
        return;
    fName->setText(fList->item(row, 0)->text());
    const QString value = rowValue(fList, row);
    if (fPath->text() == value)
        pathChanged();
    else
        fPath->setText(value);
}

void TPicturePage::pathChanged() {
    const QImage picture = showPreview(fPath->text(), fPreview, fSize);
    const int row = selectedRow(fList);
    if (picture.isNull() || row < 0)
        return;
    const GameAsset& asset = *GameAssetsOn(fText.assets)[row];
    for (const char* element : previewsOf(asset.setting)) {
        if (element)
            emit pictureShown(QString::fromLatin1(element), picture);
    }
}

void TPicturePage::pathEdited() {
    const int row = selectedRow(fList);
    if (row >= 0)
        fList->item(row, 1)->setText(fPath->text());
}

// ---- Language ---------------------------------------------------------------------------

TLanguagePage::TLanguagePage() {
    setObjectName(QStringLiteral("tsLanguage"));
    edtMenuValue = NewEdit(nullptr, QStringLiteral("edtMenuValue"));
    lvInMenus = createList("lvInMenus", "English", "Your language", 200, 250);
    connect(lvInMenus, &QTableWidget::itemSelectionChanged, this, &TLanguagePage::rowSelected);
    connect(edtMenuValue, &QLineEdit::textEdited, this, &TLanguagePage::valueEdited);
    auto* value = new QHBoxLayout;
    value->addWidget(NewLabel(nullptr, QStringLiteral("lblMenuValue"), QStringLiteral("Value:")));
    value->addWidget(edtMenuValue, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addLayout(value);
    layout->addWidget(lvInMenus, 1);
}

void TLanguagePage::load(const DesignedGame& game) {
    lvInMenus->clearContents();
    lvInMenus->setRowCount(std::size(MenuRows));
    int row = 0;
    for (const MenuRow& text : MenuRows)
        setRow(lvInMenus, row++, QString::fromLatin1(text.english), game.look.*text.setting);
    lvInMenus->resizeColumnToContents(0); // the English texts whole
}

void TLanguagePage::save(DesignedGame& game) const {
    int row = 0;
    for (const MenuRow& text : MenuRows)
        game.look.*text.setting = rowValue(lvInMenus, row++);
}

void TLanguagePage::rowSelected() {
    const int row = selectedRow(lvInMenus);
    if (row < 0)
        return;
    const QString value = rowValue(lvInMenus, row);
    edtMenuValue->setText(value.isEmpty() ? lvInMenus->item(row, 0)->text() : value);
}

void TLanguagePage::valueEdited() {
    const int row = selectedRow(lvInMenus);
    if (row < 0)
        return;
    // The game shows its English text for an empty value, so the English text itself is never
    // stored.
    const QString text = edtMenuValue->text();
    lvInMenus->item(row, 1)->setText(text == lvInMenus->item(row, 0)->text() ? QString() : text);
}

// ---- Music ------------------------------------------------------------------------------

struct TMusicPage::MusicField {
    const MusicRow& text;
    QLineEdit* edit = nullptr;
    QToolButton* play = nullptr;
    QToolButton* stop = nullptr; // background rows only
};

TMusicPage::TMusicPage() {
    setObjectName(QStringLiteral("tsMusic"));
    for (std::size_t i = 0; i < fMusic.size(); ++i)
        fMusic[i].reset(new MusicField{MusicRows[i]});

    mpMusics = Named(new QMediaPlayer(this), "mpMusics");
    mpMusics->setAudioOutput(new QAudioOutput(this));
    connect(mpMusics, &QMediaPlayer::errorOccurred, this, &TMusicPage::playerFailed);
    connect(mpMusics, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia)
                    resetBackgroundButtons();
            });

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setVerticalSpacing(10);
    const QIcon playIcon = style()->standardIcon(QStyle::SP_MediaPlay);
    const QIcon stopIcon = style()->standardIcon(QStyle::SP_MediaStop);
    int row = 0;
    for (const auto& field : fMusic) {
        const MusicRow& text = field->text;
        field->edit = NewEdit(nullptr, name("edt", text.name));
        auto* select = NewBrowseButton(nullptr, name("btnSel", text.name));
        field->play = Named(new QToolButton, name("btnPlay", text.name));
        field->play->setIcon(playIcon);
        field->play->setToolTip(QStringLiteral("Play"));
        connect(select, &QToolButton::clicked, this,
                [this, edit = field->edit] { selectFile(edit); });
        connect(field->play, &QToolButton::clicked, this, [this, &field = *field] { play(field); });
        grid->addWidget(NewLabel(nullptr, name("lbl", text.name), labelOf(text.setting)), row, 0);
        grid->addWidget(field->edit, row, 1);
        grid->addWidget(select, row, 2);
        grid->addWidget(field->play, row, 3);
        if (text.background) {
            field->stop = Named(new QToolButton, name("btnStop", text.name));
            field->stop->setIcon(stopIcon);
            field->stop->setToolTip(QStringLiteral("Stop"));
            field->stop->setEnabled(false);
            connect(field->stop, &QToolButton::clicked, this,
                    [this, &field = *field] { stopClicked(field); });
            grid->addWidget(field->stop, row, 4);
        }
        ++row;
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
}

TMusicPage::~TMusicPage() {
    mpMusics->stop();
}

void TMusicPage::load(const DesignedGame& game) {
    for (const auto& field : fMusic) {
        const QString& value = game.look.*field->text.setting;
        field->edit->setText(value.isEmpty() ? templateFileOf(field->text.setting) : value);
    }
}

void TMusicPage::save(DesignedGame& game) const {
    for (const auto& field : fMusic)
        game.look.*field->text.setting = field->edit->text();
}

void TMusicPage::selectFile(QLineEdit* field) {
    const QString chosen = Prompter().openFileName(this, QString(), StartFolder(field->text()),
                                                   LangText(Text::SoundFilter));
    if (!chosen.isEmpty())
        field->setText(chosen);
}

void TMusicPage::play(const MusicField& field) {
    const QString file = field.edit->text();
    if (file.toLower().contains(QLatin1String(".ogg"))) {
        Prompter().message(this, QMessageBox::Warning, LangText(Text::OggNotPlayable),
                           QMessageBox::Ok);
        return;
    }
    stopPlayer();
    resetBackgroundButtons();
    QFile sound(file);
    if (!sound.open(QIODevice::ReadOnly)) {
        Prompter().message(this, QMessageBox::Critical,
                           LangText(Text::SoundCannotBePlayed, file, sound.errorString()),
                           QMessageBox::Ok);
        return;
    }
    // The buttons change first: the player may report a failure at once, which resets them.
    if (field.stop) {
        field.play->setEnabled(false);
        field.stop->setEnabled(true);
    }
    fPlaying = file;
    mpMusics->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    mpMusics->play();
}

void TMusicPage::stopClicked(MusicField& field) {
    stopPlayer();
    field.play->setEnabled(true);
    field.stop->setEnabled(false);
}

void TMusicPage::stopPlayer() {
    mpMusics->stop();
    mpMusics->setSource(QUrl());
}

void TMusicPage::resetBackgroundButtons() {
    for (const auto& field : fMusic) {
        if (!field->stop)
            continue;
        field->play->setEnabled(true);
        field->stop->setEnabled(false);
    }
}

void TMusicPage::playerFailed() {
    if (mpMusics->error() == QMediaPlayer::NoError)
        return;
    const QString reason = mpMusics->errorString();
    stopPlayer();
    resetBackgroundButtons();
    Prompter().message(this, QMessageBox::Critical,
                       LangText(Text::SoundCannotBePlayed, fPlaying, reason), QMessageBox::Ok);
}

} // namespace quarmel
