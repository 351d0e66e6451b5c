/*
 * Builds the designer's settings pages: Basic, one picture page per game screen, Language and
 * Music. Each page has load(game), which fills its controls from a DesignedGame, and save(game),
 * which writes them back. Controls get fixed object names built from text tables, with a common
 * part joined to a prefix. List rows keep their stored value in column 1's Qt::UserRole, apart
 * from the text they show. An empty value stands for the template's file or the English text.
 * Pages report edits as they happen through pictureChanged, adBarChanged and textChanged. The
 * Music page shares one media player among all its rows.
 */
#include "designer/DesignerPages.h"

#include "dialogs/DialogKit.h"
#include "dialogs/Prompter.h"
#include "lang/LangStrings.h"
#include "publish/GameAssets.h"
#include "publish/GameTexts.h"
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
#include <QPainter>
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

// The least width of a picture list's name column; a narrower fitted width is raised to 150.
const int NameColumnWidth = 150;
// Both the row icon size and the box a row's picture is decoded into. Rows are its height plus 4,
// that is 36 pixels.
const QSize Thumbnail(32, 32);

// An asset caption "X" gives the label text "X:".
QString labelOf(const GameAsset& asset) {
    return QLatin1String(asset.caption) + u':';
}

// Wraps GameAssetOf so the ad bar fits the function-pointer field of PictureFieldText, as
// ApplicationIconAsset does.
const GameAsset& adBarAsset() {
    return GameAssetOf(&GameLook::adBarPicture);
}

} // namespace

// A picture page of the "Interface" page; its controls' names end in its number.
struct PicturePageText {
    const char* page;
    const char* caption;
    // Joined to control names, for example "edtImagePath2" on the Game page.
    int number;
    const char* list;
    const char* selectButton;
    // The group whose assets GameAssetsOn gives as the page's rows.
    AssetPage assets;
};

namespace {

// Indexed by TPicturePage's constructor argument, so only 0 to 2 are valid.
const PicturePageText PicturePages[] = {
    {"tsWelcome", "Welcome", 1, "lvWelcome", "btnSelWelcomePath", AssetPage::Welcome},
    {"tsGame", "Game", 2, "lvGame", "btnSelGamePath", AssetPage::Game},
    {"tsResult", "Result", 3, "lvResult", "btnSelResultPath", AssetPage::Result},
};

// A row of the "Music" page; the two background rows have a Stop button.
struct MusicRow {
    const char* name; // the controls' common part: edt..., btnSel..., btnPlay..., btnStop...
    // Where the row's path lives in GameLook. It also finds the row's caption and template file
    // through GameAssetOf.
    QString GameLook::*setting;
    // A background row gets a Stop button, and its Play stays disabled while it plays.
    bool background;
};

// Paired by index with fMusic in TMusicPage's constructor, in grid order. It must have at least
// fMusic.size() entries.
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
    // The size label's text before any preview has been shown.
    const char* initialSize;
    // A function, called each time the asset is needed.
    const GameAsset& (*asset)();
};

const PictureFieldText GameIconText = {.name = "GameIcon",
                                       .selectButton = "btnGameIcon",
                                       .defaultButton = "btnDefaultGameIcon",
                                       .previewSize = {48, 48},
                                       .initialSize = "(48x48)",
                                       .asset = &ApplicationIconAsset};
const PictureFieldText AdBarText = {.name = "AdBar",
                                    .selectButton = "btnSelAdBar",
                                    .defaultButton = "btnDefaultAdbar",
                                    .previewSize = {160, 48},
                                    .initialSize = "(64X64)",
                                    .asset = &adBarAsset};

// For example, name("edt", "GameIcon") gives "edtGameIcon".
QString name(const char* prefix, const char* part) {
    return QLatin1String(prefix) + QLatin1String(part);
}

// A report list whose rows are chosen whole and never edited in place.
QTableWidget* createList(const char* objectName, const QStringList& headers) {
    // One column per header; rows are added by the page.
    auto* list = Named(new QTableWidget(0, static_cast<int>(headers.size())),
                       QString::fromLatin1(objectName));
    list->setHorizontalHeaderLabels(headers);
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
    // Inactive highlight colours are copied from the active ones, so the chosen row stays marked
    // after the list loses focus.
    QPalette palette = list->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    list->setPalette(palette);
    return list;
}

// The value a list row holds, which its text may only describe.
QString rowValue(const QTableWidget* list, int row) {
    // Every list here creates a column-1 item for each row, so item(row, 1) is never null for a
    // valid row.
    return list->item(row, 1)->data(Qt::UserRole).toString();
}

int selectedRow(const QTableWidget* list) {
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    // Lists allow single selection only, so the first selected row is the only one. The result is
    // -1 when none is selected.
    return rows.isEmpty() ? -1 : rows.first().row();
}

QLabel* createPreviewBox(const QString& objectName, QSize size) {
    auto* box = Named(new QLabel, objectName);
    box->setFixedSize(size);
    box->setFrameShape(QFrame::StyledPanel);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

// A picture decoded as the publisher reads it, reduced to about a box.
struct Decoded {
    QImage image;
    QSize wholeSize;
};

// Raises the decoder's Error.
Decoded decodeForBox(const QString& path, QSize box) {
    // wholeSize is the file's full picture size, not the size of the reduced image.
    ReducedPicture reduced =
        DecodePictureReduced(path, {std::int32_t(box.width()), std::int32_t(box.height())});
    return {ImageFromPicture(std::move(reduced.picture)),
            QSize(reduced.wholeSize.width, reduced.wholeSize.height)};
}

QPixmap fitted(const QImage& image, QSize box) {
    return QPixmap::fromImage(image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Shows the picture in box, scaled to fit, and its size in sizeLabel. A missing file clears
// the box; a file that is no picture clears it and gives the decoder's reason in sizeLabel's
// tooltip. Says whether the picture shows.
bool showPreview(const QString& path, QLabel* box, QLabel* sizeLabel) {
    box->clear();
    sizeLabel->setToolTip({});
    // An empty path or a path that is not a regular file leaves the box empty and the size label's
    // text as it was.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    try {
        const Decoded decoded = decodeForBox(path, box->size());
        // Scaled to the contents rectangle, so the panel frame does not cover the picture.
        box->setPixmap(fitted(decoded.image, box->contentsRect().size()));
        sizeLabel->setText(
            LangText(Text::PictureSize, decoded.wholeSize.width(), decoded.wholeSize.height()));
        return true;
    } catch (const Error& error) {
        sizeLabel->setText(LangText(Text::NotAPicture));
        sizeLabel->setToolTip(error.message());
        return false;
    }
}

QString askPicture(QWidget* parent, const QString& folder) {
    // The callers treat an empty result as no choice.
    return Prompter().openFileName(parent, QString(), folder, LangText(Text::PictureFilter));
}

} // namespace

// ---- Basic ------------------------------------------------------------------------------

struct TBasicPage::PictureField {
    // Refers to GameIconText or AdBarText, which outlive the page.
    const PictureFieldText& text;
    QLineEdit* edit = nullptr;
    QLabel* preview = nullptr;
    QLabel* size = nullptr;
};

TBasicPage::TBasicPage()
    : fGameIcon(new PictureField{GameIconText})
    , fAdBar(new PictureField{AdBarText}) {
    setObjectName(QStringLiteral("tsBasic"));
    // Grid rows: 0 icon, 1 ad bar, 2 check box, 3 address, 4 picture format. Column 5 holds the
    // size labels, at least 80 pixels wide.
    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(10);
    addPictureField(*fGameIcon, 0, fields);
    addPictureField(*fAdBar, 1, fields);
    chkStaticAd =
        Named(new QCheckBox(QStringLiteral("Add static ad")), QStringLiteral("chkStaticAd"));
    lblAdUrl = NewLabel(nullptr, QStringLiteral("lblAdUrl"), QStringLiteral("Url:"));
    edtAdUrl = NewEdit(nullptr, QStringLiteral("edtAdUrl"));
    // Ticking the box enables the address pair and reports the ad state again. adChanged also runs
    // on every address edit.
    connect(chkStaticAd, &QCheckBox::toggled, this, [this](bool on) {
        lblAdUrl->setEnabled(on);
        edtAdUrl->setEnabled(on);
        adChanged();
    });
    connect(edtAdUrl, &QLineEdit::textChanged, this, &TBasicPage::adChanged);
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
    fields->setColumnMinimumWidth(5, 80);

    const auto number = [](const char* part, int minimum, int maximum) {
        // The spin box's inner editor is named too, for example "edtRoundTime" inside
        // "udRoundTime".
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
    connect(udRoundTime, &QSpinBox::valueChanged, this, &TBasicPage::roundTimeChanged);
    // The unit is counted: "1 second", "2 seconds" (a translated unit stays as it is).
    const std::tuple<QSpinBox*, const char*, const char*, const char*, const char*> rules[] = {
        {udRoundTime, "lblRoundTime", "Time for the first round:", "second", "seconds"},
        {udReduceTime, "lblReduceTime", "Less time each round:", "second", "seconds"},
        {udImageNumber, "lblImageNumber", "Pictures in the first round:", "picture", "pictures"},
        {udAddImageNumber, "lblAddImageNumber", "More pictures each round:", "picture", "pictures"},
    };
    auto* numbers = new QGridLayout;
    int row = 0;
    // Each unit label is named after its caption label plus "Unit", for example
    // "lblRoundTimeUnit", and starts plural.
    for (const auto& [spin, label, caption, one, many] : rules) {
        numbers->addWidget(
            NewLabel(nullptr, QString::fromLatin1(label), QString::fromLatin1(caption)), row, 0);
        numbers->addWidget(spin, row, 1);
        QLabel* unit = NewLabel(nullptr, QLatin1String(label) + QStringLiteral("Unit"),
                                QString::fromLatin1(many));
        numbers->addWidget(unit, row, 2);
        connect(spin, &QSpinBox::valueChanged, unit,
                [unit, one = QString::fromLatin1(one), many = QString::fromLatin1(many)](int n) {
                    // Only the two English forms are replaced: n == 1 gives "second", and 0 or 2
                    // give "seconds". Any other text stays.
                    if (unit->text() == one || unit->text() == many)
                        unit->setText(n == 1 ? one : many);
                });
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

// An empty field stands for the template's picture, which its preview then shows.
void TBasicPage::addPictureField(PictureField& field, int row, QGridLayout* grid) {
    const PictureFieldText& text = field.text;
    field.edit = NewEdit(nullptr, name("edt", text.name));
    field.edit->setPlaceholderText(LangText(Text::DesignerDefaultPicture));
    field.preview = createPreviewBox(name("img", text.name), text.previewSize);
    field.size = NewLabel(nullptr, name("lbl", text.name) + QStringLiteral("Size"),
                          QString::fromLatin1(text.initialSize));
    auto* select = NewBrowseButton(nullptr, QString::fromLatin1(text.selectButton));
    auto* reset = Named(new QPushButton(LangText(Text::DesignerDefaultButton)),
                        QString::fromLatin1(text.defaultButton));
    // An empty path previews the template's file. Only the ad bar reports pictureChanged, only
    // when its picture shows, and with the typed path, which is empty for the template. The
    // captured field is owned by the page, so the reference lives as long as the connection.
    connect(field.edit, &QLineEdit::textChanged, this, [this, &field](const QString& path) {
        const bool shown = showPreview(path.isEmpty() ? TemplateFile(field.text.asset()) : path,
                                       field.preview, field.size);
        if (shown && &field == fAdBar.get())
            emit pictureChanged(field.text.asset(), path);
    });
    connect(select, &QToolButton::clicked, this, [this, &field] {
        // The file dialog opens in the folder of the current file, or of the template's file when
        // the field is empty.
        const QString start =
            field.edit->text().isEmpty() ? TemplateFile(field.text.asset()) : field.edit->text();
        const QString chosen = askPicture(this, StartFolder(start));
        if (!chosen.isEmpty())
            field.edit->setText(chosen);
    });
    // Clearing the field emits textChanged, which previews the template again.
    connect(reset, &QPushButton::clicked, field.edit, &QLineEdit::clear);
    grid->addWidget(NewLabel(nullptr, name("lbl", text.name), labelOf(text.asset())), row, 0);
    grid->addWidget(field.edit, row, 1);
    grid->addWidget(select, row, 2);
    grid->addWidget(reset, row, 3);
    grid->addWidget(field.preview, row, 4, Qt::AlignLeft);
    grid->addWidget(field.size, row, 5);
}

void TBasicPage::adChanged() {
    emit adBarChanged(chkStaticAd->isChecked() && !edtAdUrl->text().isEmpty());
}

void TBasicPage::load(const DesignedGame& game) {
    const GameLook& look = game.look;
    fGameIcon->edit->setText(game.applicationIcon);
    fAdBar->edit->setText(look.adBarPicture);
    for (PictureField* field : {fGameIcon.get(), fAdBar.get()}) {
        // setText emits nothing when the text does not change, so an empty field would keep its
        // old preview. The signal is emitted by hand to show the template's.
        if (field->edit->text().isEmpty()) // shows the template's
            emit field->edit->textChanged({});
    }
    chkStaticAd->setChecked(look.showStaticAd);
    // Set directly, because setChecked emits toggled only when the state changes.
    lblAdUrl->setEnabled(look.showStaticAd);
    edtAdUrl->setEnabled(look.showStaticAd);
    edtAdUrl->setText(look.staticAdLink);
    udRoundTime->setValue(look.roundSeconds);
    udReduceTime->setValue(look.secondsLessPerRound);
    udImageNumber->setValue(look.firstRoundPairs);
    udAddImageNumber->setValue(look.pairsAddedPerRound);
    // Index 1 is JPEG, following the order of addItems; save reads it back the same way.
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
    : fText(PicturePages[index])
    , fAssets(GameAssetsOn(fText.assets)) {
    // Joined to control names, for example "edtImagePath1" on the Welcome page.
    const QString number = QString::number(fText.number);
    setObjectName(QString::fromLatin1(fText.page));
    setWindowTitle(QString::fromLatin1(fText.caption));
    fPath = NewEdit(nullptr, QStringLiteral("edtImagePath") + number);
    fPath->setPlaceholderText(LangText(Text::DesignerDefaultPicture));
    fSize = NewLabel(nullptr, QStringLiteral("lblImageSize") + number, QString());
    fSize->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fList = createList(fText.list, {QStringLiteral("Name"), QStringLiteral("File"), QString()});
    fList->setIconSize(Thumbnail);
    fList->verticalHeader()->setDefaultSectionSize(Thumbnail.height() + 4);
    fList->setTextElideMode(Qt::ElideMiddle);
    fList->horizontalHeader()->setStretchLastSection(false);
    fList->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto* select = NewBrowseButton(nullptr, QString::fromLatin1(fText.selectButton));

    // One row per asset, in fAssets order. load, save and setRowFile rely on row index equal to
    // asset index.
    fList->setRowCount(static_cast<int>(fAssets.size()));
    for (int row = 0; row < fList->rowCount(); ++row) {
        fList->setItem(row, 0, new QTableWidgetItem(QString::fromLatin1(fAssets[row]->caption)));
        fList->setItem(row, 1, new QTableWidgetItem);
        // Named "btnDefault<page>_<row>", for example "btnDefault2_0". NoFocus keeps keyboard
        // focus on the list.
        auto* reset = Named(new QPushButton(LangText(Text::DesignerDefaultButton)),
                            QStringLiteral("btnDefault%1_%2").arg(number).arg(row));
        reset->setFocusPolicy(Qt::NoFocus);
        // Selecting the row first lets rowSelected fill the path. The empty value, meaning the
        // template, then replaces it, and the path field is cleared.
        connect(reset, &QPushButton::clicked, this, [this, row] {
            fList->selectRow(row);
            setRowFile(row, {});
            fPath->clear();
        });
        fList->setCellWidget(row, 2, reset);
    }
    fList->resizeColumnToContents(0);
    // The name column is at least 150 pixels, wider if its texts need it.
    fList->setColumnWidth(0, std::max(fList->columnWidth(0), NameColumnWidth));
    fList->resizeColumnToContents(2);

    connect(fList, &QTableWidget::itemSelectionChanged, this, &TPicturePage::rowSelected);
    // textEdited fires only on typing, so the setText in rowSelected does not write back into the
    // row.
    connect(fPath, &QLineEdit::textEdited, this, &TPicturePage::pathEdited);
    connect(select, &QToolButton::clicked, this, [this] {
        const int row = selectedRow(fList);
        const QString start =
            fPath->text().isEmpty() && row >= 0 ? TemplateFile(*fAssets[row]) : fPath->text();
        const QString chosen = askPicture(this, StartFolder(start));
        if (chosen.isEmpty())
            return;
        fPath->setText(chosen);
        // Called by hand, because setText emits no textEdited. With no row selected it does
        // nothing.
        pathEdited();
    });

    auto* fields = new QGridLayout;
    fields->addWidget(
        NewLabel(nullptr, QStringLiteral("lblImagePath") + number, QStringLiteral("Path:")), 0, 0);
    fields->addWidget(fPath, 0, 1);
    fields->addWidget(select, 0, 2);
    fields->addWidget(fSize, 1, 1, 1, 2);
    fields->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 8, 4, 4);
    layout->addLayout(fields);
    layout->addWidget(fList, 1);
}

void TPicturePage::load(const DesignedGame& game) {
    for (int row = 0; row < fList->rowCount(); ++row)
        setRowFile(row, game.look.*fAssets[row]->setting);
    fList->clearSelection();
    fPath->clear();
    fSize->clear();
}

void TPicturePage::save(DesignedGame& game) const {
    for (int row = 0; row < fList->rowCount(); ++row)
        game.look.*fAssets[row]->setting = rowValue(fList, row);
}

void TPicturePage::setRowFile(int row, const QString& path) {
    const GameAsset& asset = *fAssets[row];
    // The stored value stays empty for the template, while its file is what gets decoded and
    // shown.
    const QString shown = path.isEmpty() ? TemplateFile(asset) : path;
    QTableWidgetItem* file = fList->item(row, 1);
    file->setData(Qt::UserRole, path);
    file->setToolTip(shown);
    // Colour is reset to normal here, since a failure earlier may have turned the row red.
    file->setForeground(palette().brush(QPalette::Text));
    const QString fileName =
        path.isEmpty() ? LangText(Text::DesignerDefaultPicture) : QFileInfo(path).fileName();
    try {
        const Decoded decoded = decodeForBox(shown, Thumbnail);
        QPixmap thumbnail(Thumbnail);
        thumbnail.fill(Qt::transparent);
        QPainter painter(&thumbnail);
        const QPixmap picture = fitted(decoded.image, Thumbnail);
        // The fitted picture is centred in the 32x32 icon; a 32x16 result is drawn at (0,8).
        painter.drawPixmap((Thumbnail.width() - picture.width()) / 2,
                           (Thumbnail.height() - picture.height()) / 2, picture);
        painter.end();
        file->setIcon(thumbnail);
        file->setText(fileName);
        // UserRole+1 holds the full size. An empty QSize on failure makes showSelectedSize say
        // "not a picture".
        file->setData(Qt::UserRole + 1, decoded.wholeSize);
        // Emitted only when the picture decodes.
        emit pictureChanged(asset, path);
    } catch (const Error& error) {
        // The screen keeps the picture it shows; publishing refuses this one.
        file->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
        file->setText(fileName + QStringLiteral(": ") + error.message());
        file->setToolTip(shown + u'\n' + error.message());
        file->setForeground(QColor(Qt::red));
        file->setData(Qt::UserRole + 1, QSize());
    }
}

void TPicturePage::rowSelected() {
    const int row = selectedRow(fList);
    if (row < 0)
        return;
    // Shows the stored value, so the path field is empty for a row that uses the template.
    fPath->setText(rowValue(fList, row));
    showSelectedSize();
}

void TPicturePage::showSelectedSize() {
    const int row = selectedRow(fList);
    const QTableWidgetItem* file = row < 0 ? nullptr : fList->item(row, 1);
    if (!file)
        return;
    const QSize size = file->data(Qt::UserRole + 1).toSize();
    // Reads the size kept by setRowFile, so nothing is decoded again.
    fSize->setText(size.isEmpty() ? LangText(Text::NotAPicture)
                                  : LangText(Text::PictureSize, size.width(), size.height()));
    fSize->setToolTip(file->toolTip());
}

void TPicturePage::pathEdited() {
    const int row = selectedRow(fList);
    if (row < 0)
        return;
    // Runs on every keystroke, decoding the typed path each time.
    setRowFile(row, fPath->text());
    showSelectedSize();
}

// ---- Language ---------------------------------------------------------------------------

TLanguagePage::TLanguagePage() {
    setObjectName(QStringLiteral("tsLanguage"));
    edtMenuValue = NewEdit(nullptr, QStringLiteral("edtMenuValue"));
    lvInMenus =
        createList("lvInMenus", {QStringLiteral("English"), QStringLiteral("Your language")});
    // One row per GameTexts entry, in order. load, save and valueEdited use the row as the index
    // into GameTexts().
    lvInMenus->setRowCount(static_cast<int>(GameTexts().size()));
    int row = 0;
    for (const GameText& text : GameTexts()) {
        lvInMenus->setItem(row, 0, new QTableWidgetItem(QString::fromLatin1(text.english)));
        lvInMenus->setItem(row++, 1, new QTableWidgetItem);
    }
    // Makes column 0 wide enough for its longest English text.
    lvInMenus->resizeColumnToContents(0); // the English texts whole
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
    int row = 0;
    for (const GameText& text : GameTexts())
        setRowValue(row++, game.look.*text.setting);
    edtMenuValue->clear();
}

void TLanguagePage::save(DesignedGame& game) const {
    int row = 0;
    for (const GameText& text : GameTexts())
        game.look.*text.setting = rowValue(lvInMenus, row++);
}

// An empty value shows the English text the game shows for it, in grey.
void TLanguagePage::setRowValue(int row, const QString& value) {
    QTableWidgetItem* item = lvInMenus->item(row, 1);
    item->setData(Qt::UserRole, value);
    // With an empty value, "Play" in column 0 is shown as "Play" in placeholder grey. A typed
    // value shows in normal text.
    item->setText(value.isEmpty() ? lvInMenus->item(row, 0)->text() : value);
    item->setForeground(
        palette().brush(value.isEmpty() ? QPalette::PlaceholderText : QPalette::Text));
}

void TLanguagePage::rowSelected() {
    const int row = selectedRow(lvInMenus);
    if (row < 0)
        return;
    edtMenuValue->setText(rowValue(lvInMenus, row));
    // The English text shows greyed in the field while it is empty.
    edtMenuValue->setPlaceholderText(lvInMenus->item(row, 0)->text());
}

void TLanguagePage::valueEdited() {
    const int row = selectedRow(lvInMenus);
    if (row < 0)
        return;
    // The game shows its English text for an empty value, so the English text itself is never
    // stored.
    const QString typed = edtMenuValue->text();
    // Typing exactly the English text, for example "Play" for "Play", stores an empty value.
    const QString value = typed == lvInMenus->item(row, 0)->text() ? QString() : typed;
    setRowValue(row, value);
    // Emitted with the typed value, or with an empty one when it equals the English text.
    emit textChanged(GameTexts()[row], value);
}

// ---- Music ------------------------------------------------------------------------------

struct TMusicPage::MusicField {
    // Refers to the matching MusicRows entry.
    const MusicRow& text;
    QLineEdit* edit = nullptr;
    QToolButton* play = nullptr;
    // Null for rows with background false.
    QToolButton* stop = nullptr; // background rows only
};

TMusicPage::TMusicPage() {
    setObjectName(QStringLiteral("tsMusic"));
    for (std::size_t i = 0; i < fMusic.size(); ++i)
        fMusic[i].reset(new MusicField{MusicRows[i]});

    // One player plays every row. The audio output is owned by the page.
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
        // The captured MusicField is owned through fMusic, so its address stays fixed.
        connect(field->play, &QToolButton::clicked, this, [this, &field = *field] { play(field); });
        grid->addWidget(
            NewLabel(nullptr, name("lbl", text.name), labelOf(GameAssetOf(text.setting))), row, 0);
        grid->addWidget(field->edit, row, 1);
        grid->addWidget(select, row, 2);
        grid->addWidget(field->play, row, 3);
        if (text.background) {
            field->stop = Named(new QToolButton, name("btnStop", text.name));
            field->stop->setIcon(stopIcon);
            field->stop->setToolTip(QStringLiteral("Stop"));
            // Enabled only while its own row plays.
            field->stop->setEnabled(false);
            connect(field->stop, &QToolButton::clicked, this,
                    [this, &field = *field] { stopClicked(field); });
            grid->addWidget(field->stop, row, 4);
        }
        ++row;
    }
    grid->setColumnStretch(1, 1);
    // The empty row below the last one takes the spare height.
    grid->setRowStretch(row, 1);
}

TMusicPage::~TMusicPage() {
    // Playback stops before the page's children are deleted.
    mpMusics->stop();
}

void TMusicPage::load(const DesignedGame& game) {
    for (const auto& field : fMusic) {
        const QString& value = game.look.*field->text.setting;
        // An empty setting shows the template's file path itself, and save writes back whatever
        // the edit holds.
        field->edit->setText(value.isEmpty() ? TemplateFile(GameAssetOf(field->text.setting))
                                             : value);
    }
}

void TMusicPage::save(DesignedGame& game) const {
    for (const auto& field : fMusic)
        game.look.*field->text.setting = field->edit->text();
}

void TMusicPage::selectFile(QLineEdit* field) {
    // The dialog starts in the folder of the row's current file.
    const QString chosen = Prompter().openFileName(this, QString(), StartFolder(field->text()),
                                                   LangText(Text::SoundFilter));
    if (!chosen.isEmpty())
        field->setText(chosen);
}

void TMusicPage::play(const MusicField& field) {
    const QString file = field.edit->text();
    // Any path containing ".ogg", in any case, is refused before the player is touched; for
    // example "a.OGG" and "x.ogg.wav" are both refused.
    if (file.toLower().contains(QLatin1String(".ogg"))) {
        Prompter().message(this, QMessageBox::Warning, LangText(Text::OggNotPlayable),
                           QMessageBox::Ok);
        return;
    }
    stopPlayer();
    // Stops the current sound and enables every background Play button, so only one row plays at a
    // time.
    resetBackgroundButtons();
    QFile sound(file);
    // The file is opened only to test that it can be read; the player reads it from the URL.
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
    // Kept for the failure message in playerFailed.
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
    // Clearing the source leaves the player holding no file.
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
    // Only real errors are reported.
    if (mpMusics->error() == QMediaPlayer::NoError)
        return;
    // The reason is read before stopPlayer runs.
    const QString reason = mpMusics->errorString();
    stopPlayer();
    resetBackgroundButtons();
    Prompter().message(this, QMessageBox::Critical,
                       LangText(Text::SoundCannotBePlayed, fPlaying, reason), QMessageBox::Ok);
}

} // namespace quarmel
