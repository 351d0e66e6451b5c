#include "designer/InterfaceDialog.h"

#include "designer/SamplePictures.h"
#include "designer/ScreenMockup.h"
#include "dialogs/DialogLook.h"
#include "dialogs/Prompter.h"
#include "lang/FormTranslator.h"
#include "lang/LangStrings.h"
#include "publish/GameAssets.h"
#include "publish/PictureCodec.h"
#include "settings/User.h"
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
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <span>

namespace quarmel {

namespace {

const int NameColumnWidth = 150;

// The mock-up elements that show a picture of the "Interface" page.
struct PicturePreview {
    QString TUser::*setting;
    std::array<const char*, 2> elements;
};

const PicturePreview PicturePreviews[] = {
    {&TUser::welcomeBackground, {"imgWelcomeBackground"}},
    {&TUser::welcomeTitle, {"imgTitle"}},
    {&TUser::easyLevel, {"imgEasy"}},
    {&TUser::mediumLevel, {"imgMedium"}},
    {&TUser::difficultLevel, {"imgDifficult"}},
    {&TUser::playButton, {"imgPlay"}},
    {&TUser::gameBackground, {"imgGameBackground", "imgResultBackground"}},
    {&TUser::timeBackground, {"imgTimeBg"}},
    {&TUser::timeIcon, {"imgTime"}},
    {&TUser::seekbarBackground, {"imgSeekBg"}},
    {&TUser::seekbar, {"imgSeek"}},
    {&TUser::findButton, {"imgFind"}},
    {&TUser::differenceIcon, {"imgDifferenceTop", "imgDifferenceBottom"}},
    {&TUser::resultBackground, {"imgResultDialog"}},
    {&TUser::exitButton, {"imgExit"}},
    {&TUser::replayButton, {"imgReplay"}},
    {&TUser::nextButton, {"imgNext"}},
};

std::array<const char*, 2> previewsOf(QString TUser::*setting) {
    const auto* preview = std::ranges::find(PicturePreviews, setting, &PicturePreview::setting);
    return preview == std::end(PicturePreviews) ? std::array<const char*, 2>{} : preview->elements;
}

QString labelOf(QString TUser::*setting) {
    return QLatin1String(GameAssetOf(setting).caption) + u':';
}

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

const PicturePageText PicturePages[] = {
    {"tsWelcome", "Welcome", 1, "lvWelcome", "File", "btnSelWelcomePath", AssetPage::Welcome,
     WelcomeMockup},
    {"tsGame", "Game", 2, "lvGame", "Path", "btnSelGamePath", AssetPage::Game, GameMockup},
    {"tsResult", "Result", 3, "lvResult", "Path", "btnSelResultPath", AssetPage::Result,
     ResultMockup},
};

struct MenuRow {
    const char* english;
    QString TUser::*setting;
};

const MenuRow MenuRows[] = {
    {"Used time: $ seconds.", &TUser::lng_UsedTime},
    {"Are you sure you want to exit game?", &TUser::lng_WantExit},
    {"$ left", &TUser::lng_LeaveNum},
    {"Exit", &TUser::lng_Exit},
    {"OK", &TUser::lng_OK},
    {"Cancel", &TUser::lng_Cancel},
    {"Success", &TUser::lng_Success},
    {"Failed", &TUser::lng_Failed},
};

// A row of the "Music" page; the two background rows have a Stop button.
struct MusicRow {
    const char* name; // the controls' common part: edt..., btnSel..., btnPlay..., btnStop...
    QString TUser::*setting;
    bool background;
};

const MusicRow MusicRows[] = {
    {"StartBg", &TUser::music_StartBg, true}, {"GameBg", &TUser::music_GameBg, true},
    {"Alarm", &TUser::music_Alarm, false},    {"Win", &TUser::music_Success, false},
    {"Lose", &TUser::music_Failed, false},
};

// The game icon and the ad bar of the "Basic" page.
struct PictureFieldText {
    const char* name; // the controls' common part
    const char* selectButton;
    const char* defaultButton;
    QSize previewSize;
    const char* initialSize;
    QString TUser::*setting;
};

const PictureFieldText GameIconText = {.name = "GameIcon",
                                       .selectButton = "btnGameIcon",
                                       .defaultButton = "btnDefaultGameIcon",
                                       .previewSize = {48, 48},
                                       .initialSize = "(48x48)",
                                       .setting = &TUser::applicationIcon};
const PictureFieldText AdBarText = {.name = "AdBar",
                                    .selectButton = "btnSelAdBar",
                                    .defaultButton = "btnDefaultAdbar",
                                    .previewSize = {160, 48},
                                    .initialSize = "(64X64)",
                                    .setting = &TUser::adBarImage};

QString name(const char* prefix, const char* part) {
    return QLatin1String(prefix) + QLatin1String(part);
}

template <typename Widget> Widget* named(Widget* widget, const QString& objectName) {
    widget->setObjectName(objectName);
    return widget;
}

QLabel* createLabel(const char* objectName, const char* text) {
    return named(new QLabel(QString::fromLatin1(text)), QString::fromLatin1(objectName));
}

QToolButton* createBrowseButton(const QString& objectName) {
    auto* button = named(new QToolButton, objectName);
    button->setText(QStringLiteral("..."));
    return button;
}

// A report list of two columns whose rows are chosen whole and never edited in place.
QTableWidget* createList(const char* objectName, const char* first, const char* second,
                         int firstWidth, int secondWidth) {
    auto* list = named(new QTableWidget(0, 2), QString::fromLatin1(objectName));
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
    auto* box = named(new QLabel, objectName);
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

QString folderOf(const QString& path) {
    return path.isEmpty() ? QString() : ExtractFilePath(path);
}

QString askPicture(QWidget* parent, const QString& folder) {
    return Prompter().openFileName(parent, QString(), folder, LangText(Text::PictureFilter));
}

} // namespace

struct TfrmInterface::PictureField {
    const PictureFieldText& text;
    QString defaultPath;
    QLineEdit* edit = nullptr;
    QLabel* preview = nullptr;
    QLabel* size = nullptr;
};

struct TfrmInterface::PicturePage {
    const PicturePageText& text;
    QTableWidget* list = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* path = nullptr;
    QLabel* preview = nullptr;
    QLabel* size = nullptr;
    TScreenMockup* mockup = nullptr;
};

struct TfrmInterface::MusicField {
    const MusicRow& text;
    QLineEdit* edit = nullptr;
    QToolButton* play = nullptr;
    QToolButton* stop = nullptr; // background rows only
};

TfrmInterface::TfrmInterface(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmInterface"));
    setWindowTitle(QStringLiteral("Setting interface"));
    SetFixedFrame(*this, 712, 566);

    const auto pictureField = [](const PictureFieldText& text) {
        return new PictureField{text, TemplateFile(GameAssetOf(text.setting))};
    };
    fGameIcon.reset(pictureField(GameIconText));
    fAdBar.reset(pictureField(AdBarText));
    for (std::size_t i = 0; i < fPages.size(); ++i)
        fPages[i].reset(new PicturePage{PicturePages[i]});
    for (std::size_t i = 0; i < fMusic.size(); ++i)
        fMusic[i].reset(new MusicField{MusicRows[i]});

    mpMusics = new QMediaPlayer(this);
    mpMusics->setObjectName(QStringLiteral("mpMusics"));
    mpMusics->setAudioOutput(new QAudioOutput(this));
    connect(mpMusics, &QMediaPlayer::errorOccurred, this, &TfrmInterface::playerFailed);
    connect(mpMusics, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia)
                    resetBackgroundButtons();
            });

    pgcInterface = named(new QTabWidget, QStringLiteral("pgcInterface"));
    const std::pair<QWidget*, const char*> pages[] = {
        {createBasicPage(), "Basic"},
        {createInterfacePage(), "Interface"},
        {createLanguagePage(), "Language"},
        {createMusicPage(), "Music"},
    };
    for (const auto& [page, caption] : pages) {
        page->setWindowTitle(QString::fromLatin1(caption));
        pgcInterface->addTab(page, page->windowTitle());
    }

    auto* btnOK = named(new QPushButton(QStringLiteral("OK")), QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfrmInterface::accept);
    auto* btnCancel = named(new QPushButton(QStringLiteral("Cancel")), QStringLiteral("btnCancel"));
    connect(btnCancel, &QPushButton::clicked, this, &TfrmInterface::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(pgcInterface, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createTitleBand());
    layout->addLayout(body, 1);
}

TfrmInterface::~TfrmInterface() {
    mpMusics->stop();
}

QWidget* TfrmInterface::createTitleBand() {
    auto* band = named(new QWidget, QStringLiteral("pnlTitle"));
    band->setFixedHeight(56);
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(palette);
    auto* imgCaption = named(new QLabel, QStringLiteral("imgCaption"));
    imgCaption->setFixedSize(40, 40);
    imgCaption->setPixmap(SamplePicture(Sample::TitleIcon, {40, 40}));
    auto* lblTitle = createLabel("lblTitle", "Set icons, interface, language and music.");
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(imgCaption);
    layout->addWidget(lblTitle, 1);
    return band;
}

void TfrmInterface::createPictureField(PictureField& field, int row, QGridLayout* grid) {
    const PictureFieldText& text = field.text;
    field.edit = named(new QLineEdit, name("edt", text.name));
    field.preview = createPreviewBox(name("img", text.name), text.previewSize);
    field.size = named(new QLabel(QString::fromLatin1(text.initialSize)),
                       name("lbl", text.name) + QStringLiteral("Size"));
    auto* select = createBrowseButton(QString::fromLatin1(text.selectButton));
    auto* reset =
        named(new QPushButton(QStringLiteral("Default")), QString::fromLatin1(text.defaultButton));
    connect(field.edit, &QLineEdit::textChanged, this,
            [&field](const QString& path) { showPreview(path, field.preview, field.size); });
    connect(select, &QToolButton::clicked, this, [this, &field] {
        const QString start =
            field.edit->text().isEmpty() ? UserSettings().*field.text.setting : field.edit->text();
        const QString chosen = askPicture(this, folderOf(start));
        if (!chosen.isEmpty())
            field.edit->setText(chosen);
    });
    connect(reset, &QPushButton::clicked, this,
            [&field] { field.edit->setText(field.defaultPath); });
    grid->addWidget(named(new QLabel(labelOf(text.setting)), name("lbl", text.name)), row, 0);
    grid->addWidget(field.edit, row, 1);
    grid->addWidget(select, row, 2);
    grid->addWidget(reset, row, 3);
    grid->addWidget(field.preview, row, 4, Qt::AlignLeft);
    grid->addWidget(field.size, row, 5);
}

QSpinBox* TfrmInterface::createNumber(const char* partName, int minimum, int maximum) {
    auto* number = named(new QSpinBox, name("ud", partName));
    number->setRange(minimum, maximum);
    number->setSingleStep(1);
    number->findChild<QLineEdit*>()->setObjectName(name("edt", partName));
    return number;
}

QWidget* TfrmInterface::createBasicPage() {
    auto* page = named(new QWidget, QStringLiteral("tsBasic"));
    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(10);
    createPictureField(*fGameIcon, 0, fields);
    createPictureField(*fAdBar, 1, fields);
    chkStaticAd =
        named(new QCheckBox(QStringLiteral("Add static ad")), QStringLiteral("chkStaticAd"));
    lblAdUrl = createLabel("lblAdUrl", "Url:");
    edtAdUrl = named(new QLineEdit, QStringLiteral("edtAdUrl"));
    connect(chkStaticAd, &QCheckBox::toggled, this, [this](bool on) {
        lblAdUrl->setEnabled(on);
        edtAdUrl->setEnabled(on);
    });
    fields->addWidget(chkStaticAd, 2, 1, 1, 3);
    fields->addWidget(lblAdUrl, 3, 0, Qt::AlignRight);
    fields->addWidget(edtAdUrl, 3, 1, 1, 3);
    cbbPictures = named(new QComboBox, QStringLiteral("cbbPictures"));
    cbbPictures->addItems({QStringLiteral("Lossless (PNG)"), QStringLiteral("Compact (JPEG)")});
    cbbPictures->setToolTip(QStringLiteral(
        "How the pair pictures go into the package: lossless PNG, or compact JPEG (a JPEG "
        "picture as it is, others at quality 90), several times smaller for photos."));
    QLabel* lblPictures = createLabel("lblPictures", "&Pair pictures:");
    lblPictures->setBuddy(cbbPictures);
    fields->addWidget(lblPictures, 4, 0, Qt::AlignRight);
    fields->addWidget(cbbPictures, 4, 1);
    fields->setColumnStretch(1, 1);
    fields->setColumnMinimumWidth(5, 110);

    udRoundTime = createNumber("RoundTime", 10, 1000);
    udReduceTime = createNumber("ReduceTime", 0, 100);
    udImageNumber = createNumber("ImageNumber", 0, 100);
    udAddImageNumber = createNumber("AddImageNumber", 0, 100);
    const std::tuple<QSpinBox*, const char*, const char*, const char*> rules[] = {
        {udRoundTime, "lblRoundTime", "The first round duration:", "Seconds"},
        {udReduceTime, "lblReduceTime", "Reduce time for round up:", "Seconds"},
        {udImageNumber, "lblImageNumber", "The first round image:", "Images"},
        {udAddImageNumber, "lblAddImageNumber", "Add image for round up:", "Images"},
    };
    auto* numbers = new QGridLayout;
    int row = 0;
    for (const auto& [number, label, caption, unit] : rules) {
        numbers->addWidget(createLabel(label, caption), row, 0);
        numbers->addWidget(number, row, 1);
        numbers->addWidget(named(new QLabel(QString::fromLatin1(unit)),
                                 QLatin1String(label) + QStringLiteral("Unit")),
                           row, 2);
        ++row;
    }
    numbers->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(20);
    layout->addLayout(fields);
    layout->addLayout(numbers);
    layout->addStretch();
    return page;
}

QWidget* TfrmInterface::createInterfacePage() {
    auto* page = named(new QWidget, QStringLiteral("tsInterface"));
    pgcBitmaps = named(new QTabWidget, QStringLiteral("pgcBitmaps"));
    pgcBitmaps->setDocumentMode(true);
    for (const auto& picturePage : fPages) {
        QWidget* tab = createPicturePage(*picturePage);
        tab->setWindowTitle(QString::fromLatin1(picturePage->text.caption));
        pgcBitmaps->addTab(tab, tab->windowTitle());
    }
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pgcBitmaps);
    return page;
}

QWidget* TfrmInterface::createPicturePage(PicturePage& page) {
    const PicturePageText& text = page.text;
    const QString number = QString::number(text.number);
    auto* tab = named(new QWidget, QString::fromLatin1(text.page));
    page.name = named(new QLineEdit, QStringLiteral("edtImageName") + number);
    page.name->setReadOnly(true);
    page.path = named(new QLineEdit, QStringLiteral("edtImagePath") + number);
    page.preview = createPreviewBox(QStringLiteral("ieImage") + number, {80, 80});
    page.size =
        named(new QLabel(QStringLiteral("(48x48)")), QStringLiteral("lblImageSize") + number);
    page.list = createList(text.list, "Name", text.pathColumn, NameColumnWidth, 250);
    page.list->setTextElideMode(Qt::ElideLeft);
    page.mockup = named(new TScreenMockup(text.mockup()), QStringLiteral("pnlMockup") + number);
    auto* select = createBrowseButton(QString::fromLatin1(text.selectButton));

    connect(page.list, &QTableWidget::itemSelectionChanged, this,
            [this, &page] { pictureRowSelected(page); });
    connect(page.path, &QLineEdit::textChanged, this, [this, &page] { picturePathChanged(page); });
    connect(page.path, &QLineEdit::textEdited, this, [this, &page] { picturePathEdited(page); });
    connect(select, &QToolButton::clicked, this, [this, &page] {
        const QString chosen = askPicture(this, folderOf(page.path->text()));
        if (chosen.isEmpty())
            return;
        page.path->setText(chosen);
        picturePathEdited(page);
    });

    auto* fields = new QGridLayout;
    fields->addWidget(
        named(new QLabel(QStringLiteral("Name:")), QStringLiteral("lblImageName") + number), 0, 0);
    fields->addWidget(page.name, 0, 1, 1, 2);
    fields->addWidget(
        named(new QLabel(QStringLiteral("Path:")), QStringLiteral("lblImagePath") + number), 1, 0);
    fields->addWidget(page.path, 1, 1);
    fields->addWidget(select, 1, 2);
    fields->addWidget(page.size, 2, 1, Qt::AlignTop);
    fields->addWidget(page.preview, 0, 3, 3, 1);
    fields->setColumnStretch(1, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(page.list, 1);
    auto* layout = new QHBoxLayout(tab);
    layout->setContentsMargins(4, 8, 4, 4);
    layout->addLayout(left, 1);
    layout->addWidget(page.mockup, 0, Qt::AlignTop);
    return tab;
}

QWidget* TfrmInterface::createLanguagePage() {
    auto* page = named(new QWidget, QStringLiteral("tsLanguage"));
    edtMenuValue = named(new QLineEdit, QStringLiteral("edtMenuValue"));
    lvInMenus = createList("lvInMenus", "English", "Your language", 200, 250);
    connect(lvInMenus, &QTableWidget::itemSelectionChanged, this, &TfrmInterface::menuRowSelected);
    connect(edtMenuValue, &QLineEdit::textEdited, this, &TfrmInterface::menuValueEdited);
    auto* value = new QHBoxLayout;
    value->addWidget(createLabel("lblMenuValue", "Value:"));
    value->addWidget(edtMenuValue, 1);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addLayout(value);
    layout->addWidget(lvInMenus, 1);
    return page;
}

QWidget* TfrmInterface::createMusicPage() {
    auto* page = named(new QWidget, QStringLiteral("tsMusic"));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setVerticalSpacing(10);
    const QIcon playIcon = style()->standardIcon(QStyle::SP_MediaPlay);
    const QIcon stopIcon = style()->standardIcon(QStyle::SP_MediaStop);
    int row = 0;
    for (const auto& field : fMusic) {
        const MusicRow& text = field->text;
        field->edit = named(new QLineEdit, name("edt", text.name));
        auto* select = createBrowseButton(name("btnSel", text.name));
        field->play = named(new QToolButton, name("btnPlay", text.name));
        field->play->setIcon(playIcon);
        field->play->setToolTip(QStringLiteral("Play"));
        connect(select, &QToolButton::clicked, this,
                [this, edit = field->edit] { SelectMusicFile(edit); });
        connect(field->play, &QToolButton::clicked, this,
                [this, &field = *field] { PlayMusic(field); });
        grid->addWidget(named(new QLabel(labelOf(text.setting)), name("lbl", text.name)), row, 0);
        grid->addWidget(field->edit, row, 1);
        grid->addWidget(select, row, 2);
        grid->addWidget(field->play, row, 3);
        if (text.background) {
            field->stop = named(new QToolButton, name("btnStop", text.name));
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
    return page;
}

void TfrmInterface::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    TranslateForm(*this, QStringLiteral("uFrmInterface"));
    for (QTabWidget* tabs : {pgcInterface, pgcBitmaps}) {
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabText(i, tabs->widget(i)->windowTitle());
    }
    pgcInterface->setCurrentIndex(0);
    pgcBitmaps->setCurrentIndex(0);
    LoadBasicPage();
    LoadLanguageList();
    LoadMusicPage();
    for (const auto& page : fPages)
        LoadPictureList(*page);
}

void TfrmInterface::accept() {
    SaveBasicPage();
    SaveLanguageList();
    SaveMusicPage();
    for (const auto& page : fPages)
        SavePictureList(*page);
    QDialog::accept();
}

void TfrmInterface::LoadBasicPage() {
    for (PictureField* field : {fGameIcon.get(), fAdBar.get()}) {
        const QString& value = UserSettings().*field->text.setting;
        field->edit->setText(value.isEmpty() ? field->defaultPath : value);
    }
    const TUser& settings = UserSettings();
    chkStaticAd->setChecked(settings.addStaticAd);
    lblAdUrl->setEnabled(settings.addStaticAd);
    edtAdUrl->setEnabled(settings.addStaticAd);
    edtAdUrl->setText(settings.adUrl);
    udRoundTime->setValue(settings.totalTime);
    udReduceTime->setValue(settings.reduceTime);
    udImageNumber->setValue(settings.imageNumber);
    udAddImageNumber->setValue(settings.addedNumer);
    cbbPictures->setCurrentIndex(settings.compactPictures ? 1 : 0);
}

void TfrmInterface::LoadLanguageList() {
    lvInMenus->clearContents();
    lvInMenus->setRowCount(std::size(MenuRows));
    int row = 0;
    for (const MenuRow& text : MenuRows)
        setRow(lvInMenus, row++, QString::fromLatin1(text.english), UserSettings().*text.setting);
}

void TfrmInterface::LoadMusicPage() {
    for (const auto& field : fMusic) {
        const QString& value = UserSettings().*field->text.setting;
        field->edit->setText(value.isEmpty() ? TemplateFile(GameAssetOf(field->text.setting))
                                             : value);
    }
}

void TfrmInterface::LoadPictureList(PicturePage& page) {
    page.list->clearContents();
    const std::vector<const GameAsset*> assets = GameAssetsOn(page.text.assets);
    page.list->setRowCount(static_cast<int>(assets.size()));
    int row = 0;
    for (const GameAsset* asset : assets) {
        const QString& value = UserSettings().*asset->setting;
        setRow(page.list, row++, QString::fromLatin1(asset->caption),
               value.isEmpty() ? TemplateFile(*asset) : value);
    }
    // Long captions are widened to show whole; paths are cut at their start instead.
    page.list->resizeColumnToContents(0);
    page.list->setColumnWidth(0, std::max(page.list->columnWidth(0), NameColumnWidth));
}

void TfrmInterface::SaveBasicPage() {
    TUser& settings = UserSettings();
    settings.applicationIcon = fGameIcon->edit->text();
    settings.adBarImage = fAdBar->edit->text();
    settings.addStaticAd = chkStaticAd->isChecked();
    settings.adUrl = edtAdUrl->text();
    settings.totalTime = udRoundTime->value();
    settings.reduceTime = udReduceTime->value();
    settings.imageNumber = udImageNumber->value();
    settings.addedNumer = udAddImageNumber->value();
    settings.compactPictures = cbbPictures->currentIndex() == 1;
}

void TfrmInterface::SaveLanguageList() {
    int row = 0;
    for (const MenuRow& text : MenuRows)
        UserSettings().*text.setting = rowValue(lvInMenus, row++);
}

void TfrmInterface::SaveMusicPage() {
    for (const auto& field : fMusic)
        UserSettings().*field->text.setting = field->edit->text();
}

void TfrmInterface::SavePictureList(const PicturePage& page) {
    int row = 0;
    for (const GameAsset* asset : GameAssetsOn(page.text.assets))
        UserSettings().*asset->setting = rowValue(page.list, row++);
}

void TfrmInterface::pictureRowSelected(PicturePage& page) {
    const int row = selectedRow(page.list);
    if (row < 0)
        return;
    page.name->setText(page.list->item(row, 0)->text());
    const QString value = rowValue(page.list, row);
    if (page.path->text() == value)
        picturePathChanged(page);
    else
        page.path->setText(value);
}

void TfrmInterface::picturePathChanged(PicturePage& page) {
    const QImage picture = showPreview(page.path->text(), page.preview, page.size);
    const int row = selectedRow(page.list);
    if (picture.isNull() || row < 0)
        return;
    const GameAsset& asset = *GameAssetsOn(page.text.assets)[row];
    for (const char* element : previewsOf(asset.setting)) {
        if (!element)
            continue;
        for (const auto& mockupPage : fPages)
            mockupPage->mockup->setPicture(QString::fromLatin1(element), picture);
    }
}

void TfrmInterface::picturePathEdited(PicturePage& page) {
    const int row = selectedRow(page.list);
    if (row >= 0)
        page.list->item(row, 1)->setText(page.path->text());
}

void TfrmInterface::menuRowSelected() {
    const int row = selectedRow(lvInMenus);
    if (row < 0)
        return;
    const QString value = rowValue(lvInMenus, row);
    edtMenuValue->setText(value.isEmpty() ? lvInMenus->item(row, 0)->text() : value);
}

void TfrmInterface::menuValueEdited() {
    const int row = selectedRow(lvInMenus);
    if (row < 0)
        return;
    // The game shows its English text for an empty value, so the English text itself is never
    // stored.
    const QString text = edtMenuValue->text();
    lvInMenus->item(row, 1)->setText(text == lvInMenus->item(row, 0)->text() ? QString() : text);
}

void TfrmInterface::SelectMusicFile(QLineEdit* field) {
    const QString chosen = Prompter().openFileName(this, QString(), folderOf(field->text()),
                                                   LangText(Text::SoundFilter));
    if (!chosen.isEmpty())
        field->setText(chosen);
}

void TfrmInterface::PlayMusic(const MusicField& field) {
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

void TfrmInterface::stopClicked(MusicField& field) {
    stopPlayer();
    field.play->setEnabled(true);
    field.stop->setEnabled(false);
}

void TfrmInterface::stopPlayer() {
    mpMusics->stop();
    mpMusics->setSource(QUrl());
}

void TfrmInterface::resetBackgroundButtons() {
    for (const auto& field : fMusic) {
        if (!field->stop)
            continue;
        field->play->setEnabled(true);
        field->stop->setEnabled(false);
    }
}

void TfrmInterface::playerFailed() {
    if (mpMusics->error() == QMediaPlayer::NoError)
        return;
    const QString reason = mpMusics->errorString();
    stopPlayer();
    resetBackgroundButtons();
    Prompter().message(this, QMessageBox::Critical,
                       LangText(Text::SoundCannotBePlayed, fPlaying, reason), QMessageBox::Ok);
}

} // namespace quarmel
