#include "ui/mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QValidator>
#include <vector>

#include "ui/aboutwindow.h"
#include "ui/announce.h"
#include "ui/buildinfo.h"
#include "ui/enginetext.h"
#include "ui/fieldguard.h"
#include "ui/fonts.h"
#include "ui/historywindow.h"
#include "ui/kampfrundewindow.h"
#include "ui/optionswindow.h"
#include "ui/pictures.h"
#include "ui/placement.h"
#include "ui/probenwindow.h"
#include "ui/resulttext.h"
#include "ui/showmessage.h"
#include "ui/statswindow.h"
#include "ui/windowbinder.h"

namespace {

// The area below the menu bar; the constructor adds the bar's height to get the window's size.
constexpr QSize kClientSize(313, 368);

QGroupBox* AddFrame(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QLatin1String(name));
    frame->setGeometry(place);
    // A screen reader would otherwise read a nested frame by its parent's title.
    frame->setAccessibleName(caption);
    return frame;
}

// A caption label, shrunk where the system's font runs wider than the layout allows.
QLabel* AddCaption(QWidget* parent, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    ShrinkFontToFit(label, text, place.width());
    return label;
}

QLabel* AddResult(QWidget* parent, const char* name, const QString& accessibleName, QRect place,
                  bool centred) {
    auto* label = new QLabel(parent);
    MakeResultBox(label);  // before anything asks for the label's accessible interface
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    label->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    label->setAccessibleName(accessibleName);
    return label;
}

QLabel* AddIndicator(QWidget* parent, const char* name, int index, const QString& caption,
                     QRect place, bool centred) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setProperty("index", index);
    label->setGeometry(place);
    label->setFont(ProgramFont("Arial Black", 9.75, true));  // fitted when first shown
    UseIndicatorRed(label);
    label->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    label->hide();
    return label;
}

// The bold indicator font is sized the first time an indicator shows, so that start-up does
// not load a font for four hidden labels.
void ShowIndicator(QLabel* label, bool shown) {
    // A property that was never set reads as false, so the first showing does the fitting and
    // later ones skip it.
    if (shown && !label->property("fitted").toBool()) {
        ShrinkFontToFit(label, label->text(), label->width() - 2);
        label->setProperty("fitted", true);
    }
    label->setVisible(shown);
}

// Limits what the player types; unlike a length limit on the field it leaves the quick buttons
// free to write longer numbers.
class TypingLimit final : public QValidator {
public:
    TypingLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}
    State validate(QString& input, int& /*position*/) const override {
        // Invalid, unlike Intermediate, makes the line edit refuse the keystroke. With a limit of
        // 2, "12" passes and a third digit does not appear.
        return input.size() <= limit_ ? Acceptable : Invalid;
    }

private:
    int limit_;
};

// The time a roll goes into the history with.
std::string ClockText() {
    return ToEngine(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// What the rolls read of the in-memory settings, at the moment they roll.
RollRules RulesOf(const ProgramSettings& settings) {
    return {settings.PatzerOption, settings.Iniwuerfel, settings.Reaktion};
}

}  // namespace

MainWindow::MainWindow(ProgramSettings& settings, SettingsWriter& writer, QWidget* parent)
    : QMainWindow(parent),
      settings_(settings),
      writer_(writer),
      // The panel is painted in its present state (a cleared one, say) before the box shows.
      table_([&settings] { return RulesOf(settings); }, DecimalSeparator(),
             [this, show = MessageBoxSink()](const std::string& text, const std::string& title) {
                 binder_->copyOut();
                 show(text, title);
             }),
      probes_(writer, DecimalSeparator(), MessageBoxSink()) {
    setObjectName(QStringLiteral("frmMain"));
    table_.SetClock(ClockText);
    setWindowTitle(QLatin1String(kProgramTitle));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* client = new QWidget(this);
    client->setFixedSize(kClientSize);
    setCentralWidget(client);

    binder_ = new WindowBinder(this);
    buildResultPanel(client);
    buildRollArea(client);
    buildMenus();
    companionPlaces_ = new CompanionPlaces(this);
    // Alt+I and Alt+K are the buttons' access keys here; elsewhere they need keys of their own.
    const std::pair<QKeySequence, QPushButton*> buttonKeys[] = {
        {QKeySequence(Qt::ALT | Qt::Key_I), cmdRollIni_},
        {QKeySequence(Qt::ALT | Qt::Key_K), cmdRollKarma_},
        {QKeySequence(Qt::Key_Return), cmdRoll_},
        {QKeySequence(Qt::Key_Enter), cmdRoll_}};
    for (const auto& [key, button] : buttonKeys) {
        auto* action = new QAction(companionPlaces_);
        action->setShortcut(key);
        connect(action, &QAction::triggered, button, &QPushButton::click);
        companionKeys_.append(action);
    }
    // Bound in the order of kAllFields, so that a field's place names it.
    for (Field field : kAllFields) {
        binder_->bindText(edit(field), table_.fields.Text(field));
    }
    binder_->bindEnabled(cmdRollKarma_, table_.fields.KarmaEnabled);
    binder_->onCopyOut([this] { showPanel(); });
    binder_->guardFields(
        [this](std::size_t index) { table_.FieldEntered(kAllFields[index]); },
        [this](std::size_t index) { return table_.ValidateField(kAllFields[index]); });
    setFixedSize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());

    // Load: the Patzer rule, the view in front and the initiative values. The panel starts
    // empty with both indicators off.
    table_.panel.ShowView(ReadMainWindowSettings(settings_, DecimalSeparator()));
    if (DesktopFontInUse()) {
        buildDividedView();  // redrawn in the desktop's font with the rest when the window shows
    }
    binder_->copyOut();
    showOdds();
}

MainWindow::~MainWindow() {
    // The companions are windows of their own, not children of this one.
    delete history_.data();
    delete stats_.data();
    delete proben_.data();
    delete kampfrunde_.data();
}

OptionsWindow* MainWindow::optionsWindow() const {
    return options_;
}

AboutWindow* MainWindow::aboutWindow() const {
    return about_;
}

HistoryWindow* MainWindow::historyWindow() const {
    return history_;
}

StatsWindow* MainWindow::statsWindow() const {
    return stats_;
}

ProbenWindow* MainWindow::probenWindow() const {
    return proben_;
}

KampfrundeWindow* MainWindow::kampfrundeWindow() const {
    return kampfrunde_;
}

void MainWindow::buildResultPanel(QWidget* client) {
    const QRect place(8, 8, 297, 113);

    fraResultsTotal_ = AddFrame(client, "fraResultsTotal", tr("Ergebnis"), place);
    QWidget* total = fraResultsTotal_;
    AddCaption(total, tr("Erfolge"), {8, 16, 40, 17});
    lblSuccessTotal_ =
        AddResult(total, "lblSuccessTotal", tr("Erfolge gesamt"), {48, 16, 25, 17}, true);
    AddCaption(total, tr("Einsen"), {88, 16, 40, 17});
    lblOnesTotal_ = AddResult(total, "lblOnesTotal", tr("Einsen gesamt"), {128, 16, 25, 17}, true);
    lblNoDiceSuccess_[1] = AddIndicator(total, "lblNoDiceSuccess", 1, tr("Nur Poolerfolge"),
                                        {160, 20, 129, 16}, false);
    lblFailure_[0] = AddIndicator(total, "lblFailure", 0, tr("Patzer"), {192, 36, 57, 17}, true);
    AddCaption(total, tr("Ergebnisse"), {8, 40, 100, 17});
    lblResultsTotal_ =
        AddResult(total, "lblResultsTotal", tr("Ergebnisse gesamt"), {8, 56, 281, 49}, false);

    results_ = {{{nullptr, &ResultPanel::lblResultsDice, {}},
                 {nullptr, &ResultPanel::lblSuccessDice, {}},
                 {nullptr, &ResultPanel::lblOnesDice, {}},
                 {nullptr, &ResultPanel::lblResultsPool, {}},
                 {nullptr, &ResultPanel::lblSuccessPool, {}},
                 {nullptr, &ResultPanel::lblOnesPool, {}},
                 {lblResultsTotal_, &ResultPanel::lblResultsTotal, {}},
                 {lblSuccessTotal_, &ResultPanel::lblSuccessTotal, {}},
                 {lblOnesTotal_, &ResultPanel::lblOnesTotal, {}}}};
}

void MainWindow::buildDividedView() {
    if (fraResultsBoth_ != nullptr) {
        return;
    }
    QWidget* client = fraResultsTotal_->parentWidget();
    fraResultsBoth_ =
        AddFrame(client, "fraResultsBoth", tr("Ergebnis"), fraResultsTotal_->geometry());
    // In its place among the window's children, right after the combined view, as if it had been
    // made with it: the order screen readers and the tab chain see stays the same.
    const QObjectList& children = client->children();
    const auto after = children.indexOf(fraResultsTotal_) + 1;
    if (after < children.size() && children[after] != fraResultsBoth_ &&
        children[after]->isWidgetType()) {
        fraResultsBoth_->stackUnder(static_cast<QWidget*>(children[after]));
    }
    QWidget* both = fraResultsBoth_;
    AddCaption(both, tr("Ergebnisse"), {8, 16, 96, 17});
    AddCaption(both, tr("Erfolge"), {104, 16, 40, 17});
    lblSuccessDice_ = AddResult(both, "lblSuccessDice", tr("Erfolge W6"), {144, 16, 25, 17}, true);
    AddCaption(both, tr("Einsen"), {176, 16, 40, 17});
    lblOnesDice_ = AddResult(both, "lblOnesDice", tr("Einsen W6"), {216, 16, 25, 17}, true);
    lblResultsDice_ =
        AddResult(both, "lblResultsDice", tr("Ergebnisse W6"), {8, 32, 281, 17}, false);
    AddCaption(both, tr("Ergebnisse - Pool"), {8, 56, 96, 17});
    AddCaption(both, tr("Erfolge"), {104, 56, 40, 17});
    lblSuccessPool_ =
        AddResult(both, "lblSuccessPool", tr("Erfolge Pool"), {144, 56, 25, 17}, true);
    AddCaption(both, tr("Einsen"), {176, 56, 40, 17});
    lblOnesPool_ = AddResult(both, "lblOnesPool", tr("Einsen Pool"), {216, 56, 25, 17}, true);
    lblResultsPool_ =
        AddResult(both, "lblResultsPool", tr("Ergebnisse Pool"), {8, 72, 281, 17}, false);
    lblNoDiceSuccess_[0] =
        AddIndicator(both, "lblNoDiceSuccess", 0, tr("Nur Poolerfolge"), {8, 88, 193, 17}, false);
    lblFailure_[1] = AddIndicator(both, "lblFailure", 1, tr("Patzer"), {232, 88, 57, 17}, true);

    // The panel's texts reach the new boxes with the next showPanel.
    const std::array<QLabel*, 6> boxes = {lblResultsDice_, lblSuccessDice_, lblOnesDice_,
                                          lblResultsPool_, lblSuccessPool_, lblOnesPool_};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        results_[i].box = boxes[i];
    }
}

void MainWindow::buildRollArea(QWidget* client) {
    QGroupBox* rollType =
        AddFrame(client, "frmRollType", tr("Würfelvarianten"), {8, 128, 297, 233});
    QGroupBox* shadowrun = AddFrame(rollType, "frmQuickChange", tr("Shadowrun"), {8, 16, 137, 209});
    buildEntryGroup(shadowrun, Field::AnzW6, "frmW6", "cmdAddW6", {8, 16});
    buildEntryGroup(shadowrun, Field::Pool, "frmPool", "cmdAddPool", {8, 80});
    buildEntryGroup(shadowrun, Field::MW, "frmAddMW", "cmdAddMW", {8, 144});
    QGroupBox* other = AddFrame(rollType, "frmOtherDice", tr("Sonstige"), {152, 16, 137, 145});
    buildEntryGroup(other, Field::UDSides, "Frame1", "cmdAddUDS", {8, 16});
    buildEntryGroup(other, Field::UDCount, "Anzahl", "cmdAddUDC", {8, 80});

    cmdRoll_ = new QPushButton(rollType);
    cmdRoll_->setObjectName(QStringLiteral("cmdRoll"));
    cmdRoll_->setGeometry(152, 168, 137, 33);
    cmdRoll_->setIcon(QIcon(LoadPicture(QStringLiteral("roll"), devicePixelRatioF())));
    cmdRoll_->setIconSize({120, 32});
    cmdRoll_->setAccessibleName(tr("Würfeln"));
    cmdRoll_->setDefault(true);
    connect(cmdRoll_, &QPushButton::clicked, this, &MainWindow::cmdRollClicked);

    cmdRollIni_ = new QPushButton(tr("&Initiative"), rollType);
    cmdRollIni_->setObjectName(QStringLiteral("cmdRollIni"));
    cmdRollIni_->setGeometry(152, 208, 65, 17);
    connect(cmdRollIni_, &QPushButton::clicked, this, &MainWindow::cmdRollIniClicked);

    cmdRollKarma_ = new QPushButton(tr("&Karma"), rollType);
    cmdRollKarma_->setObjectName(QStringLiteral("cmdRollKarma"));
    cmdRollKarma_->setGeometry(224, 208, 65, 17);
    cmdRollKarma_->setEnabled(false);
    connect(cmdRollKarma_, &QPushButton::clicked, this, &MainWindow::cmdRollKarmaClicked);

    // Enter on a focused button presses that button, as it does in a dialog.
    for (QPushButton* button : {cmdRoll_, cmdRollIni_, cmdRollKarma_}) {
        button->setAutoDefault(true);
        ShrinkFontToFit(button, QString(button->text()).remove(QLatin1Char('&')),
                        button->width() - 6);
    }

    // Tab runs through the five fields and then the three buttons; the quick buttons are left out.
    std::vector<QWidget*> tabOrder(fields_.begin(), fields_.end());
    tabOrder.insert(tabOrder.end(), {cmdRoll_, cmdRollIni_, cmdRollKarma_});
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
}

void MainWindow::buildEntryGroup(QWidget* parent, Field field, const char* frameName,
                                 const char* buttonsName, QPoint at) {
    const FieldInfo& info = InfoOf(field);
    QGroupBox* frame =
        AddFrame(parent, frameName, FromEngine(info.frameCaption), {at.x(), at.y(), 121, 57});

    auto* text = new QLineEdit(frame);
    text->setObjectName(QLatin1String(info.controlName));
    text->setGeometry(88, 24, 25, 19);
    text->setAlignment(Qt::AlignCenter);
    text->setAccessibleName(FromEngine(info.frameCaption));
    text->setText(FromEngine(table_.fields.Text(field)));
    // Limits typing only: the quick buttons may write longer numbers.
    text->setValidator(new TypingLimit(info.typingLimit, text));
    fields_[static_cast<std::size_t>(field)] = text;
    if (info.family == FieldFamily::Shadowrun) {
        connect(text, &QLineEdit::textChanged, this, &MainWindow::showOdds);
    }

    static const char* const kCaptions[] = {"0", "+1", "+2", "+3", "+4", "+5"};
    for (int index = 0; index < 6; ++index) {
        auto* button = new QPushButton(QLatin1String(kCaptions[index]), frame);
        button->setObjectName(QLatin1String(buttonsName));  // one array, told apart by index
        button->setProperty("index", index);
        button->setGeometry(8 + 24 * (index % 3), 16 + 16 * (index / 3), 25, 17);
        button->setFocusPolicy(Qt::ClickFocus);  // not a tab stop, but a click takes the focus
        button->setAccessibleName(FromEngine(info.frameCaption) + QLatin1Char(' ') +
                                  QLatin1String(kCaptions[index]));
        connect(button, &QPushButton::clicked, this,
                [this, field, index] { quickButtonClicked(field, index); });
    }
}

void MainWindow::buildMenus() {
    QMenu* general = menuBar()->addMenu(tr("&Allgemein"));
    QAction* settingsItem = general->addAction(tr("&Einstellungen"));
    settingsItem->setObjectName(QStringLiteral("mnuEinstellungen"));
    connect(settingsItem, &QAction::triggered, this, &MainWindow::mnuEinstellungenClicked);
    QAction* historyItem = general->addAction(tr("&Verlauf"));
    historyItem->setObjectName(QStringLiteral("mnuVerlauf"));
    connect(historyItem, &QAction::triggered, this, &MainWindow::mnuVerlaufClicked);
    QAction* statsItem = general->addAction(tr("&Statistiken"));
    statsItem->setObjectName(QStringLiteral("mnuStatistiken"));
    connect(statsItem, &QAction::triggered, this, &MainWindow::mnuStatistikenClicked);
    QAction* probenItem = general->addAction(tr("&Proben"));
    probenItem->setObjectName(QStringLiteral("mnuProben"));
    connect(probenItem, &QAction::triggered, this, &MainWindow::mnuProbenClicked);
    QAction* roundItem = general->addAction(tr("&Kampfrunde"));
    roundItem->setObjectName(QStringLiteral("mnuKampfrunde"));
    connect(roundItem, &QAction::triggered, this, &MainWindow::mnuKampfrundeClicked);
    QAction* quit = general->addAction(tr("&Beenden"));
    quit->setObjectName(QStringLiteral("mnuBeenden"));
    connect(quit, &QAction::triggered, this, &MainWindow::close);

    QMenu* dice = menuBar()->addMenu(tr("&Würfel"));
    for (MenuGroup group : kMenuGroups) {
        const MenuGroupInfo& info = InfoOf(group);
        if (group != kMenuGroups.front()) {
            dice->addSeparator();
        }
        const Qt::KeyboardModifiers modifiers =
            info.modifier == ShortcutModifier::Shift     ? Qt::ShiftModifier
            : info.modifier == ShortcutModifier::Control ? Qt::ControlModifier
                                                         : Qt::NoModifier;
        for (int index = 0; index < kMenuItemsPerGroup; ++index) {
            QAction* item = dice->addAction(FromEngine(MenuCaption(group, index)));
            item->setObjectName(QLatin1String(info.controlName));
            item->setProperty("index", index);
            companionKeys_.append(item);
            item->setShortcut(
                QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(Qt::Key_F1 + index))));
            connect(item, &QAction::triggered, this, [this, group, index] {
                run([this, group, index] { table_.MenuItem(group, index); });
            });
        }
    }

    // Alt+1 … Alt+9 choose the first nine saved tests; the window "Proben" lists the keys.
    for (int index = 0; index < static_cast<int>(ProbenTable::kShortcuts); ++index) {
        auto* item = new QAction(this);
        item->setObjectName(QStringLiteral("mnuProbe"));
        item->setProperty("index", index);
        item->setShortcut(QKeySequence(
            QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(Qt::Key_1 + index))));
        connect(item, &QAction::triggered, this, [this, index] { probeChosen(index, false); });
        addAction(item);
    }

    QMenu* help = menuBar()->addMenu(tr("&Hilfe"));
    QAction* about = help->addAction(tr("Über \"Trevask &Dice\""));
    about->setObjectName(QStringLiteral("mnuAbout"));
    connect(about, &QAction::triggered, this, &MainWindow::mnuAboutClicked);
}

QLineEdit* MainWindow::edit(Field field) const {
    return fields_[static_cast<std::size_t>(field)];
}

void MainWindow::run(const std::function<void()>& handler) {
    binder_->run(handler);
    showOdds();
}

void MainWindow::showOdds() {
    // The odds follow the fields as they are typed, so they are read from the widgets.
    const EntryFields shown = shownFields();
    const QString odds = FromEngine(table_.RollOddsText(shown));
    QString tip = tr("Würfeln (Enter)");
    if (!odds.isEmpty()) {
        tip += QLatin1Char('\n') + odds;
    }
    cmdRoll_->setToolTip(tip);
    cmdRoll_->setAccessibleDescription(odds);
    const QString karma = FromEngine(table_.KarmaOddsText(shown));
    cmdRollKarma_->setToolTip(karma);
    cmdRollKarma_->setAccessibleDescription(karma);
}

EntryFields MainWindow::shownFields() const {
    EntryFields shown;
    for (Field field : kAllFields) {
        shown.Text(field) = ToEngine(edit(field)->text());
    }
    shown.KarmaEnabled = cmdRollKarma_->isEnabled();
    return shown;
}

void MainWindow::showPanel() {
    const ResultPanel& panel = table_.panel;
    if (panel.divided) {
        buildDividedView();
    }
    for (ShownResult& result : results_) {
        // Only what changed: a long list costs a layout each time it is shown.
        const std::string& text = panel.*result.text;
        if (result.box != nullptr && text != result.shown) {
            result.shown = text;
            ShowResultText(result.box, FromEngine(text));
        }
    }
    for (QLabel* label : lblFailure_) {
        if (label != nullptr) {
            ShowIndicator(label, panel.lblFailure);
        }
    }
    for (QLabel* label : lblNoDiceSuccess_) {
        if (label != nullptr) {
            ShowIndicator(label, panel.lblNoDiceSuccess);
        }
    }
    if (fraResultsBoth_ != nullptr) {
        fraResultsBoth_->setVisible(panel.divided);
    }
    fraResultsTotal_->setVisible(!panel.divided);
}

// Going through run() keeps text that is typed but not yet taken over; a bare copyOut() would put
// the old values back.
void MainWindow::showView(bool divided) {
    run([this, divided] { table_.panel.ShowView(divided); });
}

bool MainWindow::isDividedView() const {
    return table_.panel.divided;
}

void MainWindow::cmdRollClicked() {
    rollCommand([this] { table_.RollCommand(); });
}

void MainWindow::cmdRollIniClicked() {
    rollCommand([this] { table_.InitiativeCommand(); });
}

void MainWindow::cmdRollKarmaClicked() {
    rollCommand([this] { table_.KarmaCommand(); });
}

void MainWindow::rollCommand(const std::function<void()>& command) {
    const auto newest = [this] {
        const auto& entries = table_.history.Entries();
        return entries.empty() ? 0 : entries.front().number;
    };
    const int before = newest();
    run(command);
    announceOutcome();
    if (newest() != before) {
        // The focus stayed in its field; the next number typed there is a new one.
        binder_->startFieldAfresh();
        emit historyChanged();
    }
}

void MainWindow::announceOutcome() {
    // The panel in front describes the roll.
    Announce(table_.panel.divided ? fraResultsBoth_ : fraResultsTotal_,
             FromEngine(table_.panel.Summary()));
}

void MainWindow::quickButtonClicked(Field field, int index) {
    run([this, field, index] { table_.QuickButton(field, index); });
}

void MainWindow::mnuEinstellungenClicked() {
    if (options_ != nullptr) {
        return;
    }
    options_ = new OptionsWindow(settings_, writer_, isDividedView(), this);
    connect(options_, &OptionsWindow::resultViewChanged, this, &MainWindow::showView);
    connect(options_, &OptionsWindow::patzerOptionChanged, this, &MainWindow::showOdds);
    connect(options_, &OptionsWindow::initiativeChanged, this, &MainWindow::initiativeChanged);
    connect(this, &MainWindow::initiativeChanged, options_, &OptionsWindow::showInitiative);
    options_->show();
}

void MainWindow::keepHistoryIn(const std::string& path) {
    historyFile_ = std::make_unique<HistoryFile>(path, MessageBoxSink());
    table_.history.AttachStore(historyFile_.get());
}

void MainWindow::mnuVerlaufClicked() {
    if (history_ != nullptr) {
        return;
    }
    table_.history.LoadEarlier();  // the earlier evenings, read only once Verlauf is wanted
    history_ = new HistoryWindow(table_.history, nullptr);
    connect(this, &MainWindow::historyChanged, history_, &HistoryWindow::historyChanged);
    connect(history_, &HistoryWindow::clearRequested, this, [this] {
        table_.history.Clear();
        emit historyChanged();
    });
    showCompanion(history_);
}

void MainWindow::mnuStatistikenClicked() {
    if (stats_ != nullptr) {
        return;
    }
    stats_ = new StatsWindow(settings_, writer_, nullptr);
    connect(stats_, &StatsWindow::attributeChosen, this, &MainWindow::attributeChosen);
    connect(stats_, &StatsWindow::initiativeChanged, this, &MainWindow::initiativeChanged);
    connect(this, &MainWindow::initiativeChanged, stats_, &StatsWindow::showInitiative);
    showCompanion(stats_);
}

void MainWindow::attributeChosen(int value) {
    // The value goes into table_ and the fields first, so the window is up to date when it comes
    // to the front.
    run([this, value] { table_.AttributeChosen(value); });
    // Back to the main window, where Enter rolls the attribute test.
    activateWindow();
    raise();
}

void MainWindow::mnuProbenClicked() {
    if (proben_ != nullptr) {
        return;
    }
    proben_ = new ProbenWindow(
        probes_, [this] { return currentProbe(); }, nullptr);
    connect(proben_, &ProbenWindow::probeChosen, this, &MainWindow::probeChosen);
    placeCompanion(proben_);
}

void MainWindow::probeChosen(int index, bool roll) {
    probes_.Load();
    const auto& entries = probes_.Entries();
    if (index < 0 || index >= static_cast<int>(entries.size())) {
        return;
    }
    const Probe& probe = entries[static_cast<std::size_t>(index)];
    run([this, &probe] { table_.ProbeChosen(probe.w6, probe.pool, probe.mw); });
    // Back to the main window, where Enter rolls the test.
    activateWindow();
    raise();
    if (roll) {
        cmdRoll_->click();
    }
}

std::optional<Probe> MainWindow::currentProbe() {
    bool accepted = true;
    run([this, &accepted] {
        for (Field field : {Field::AnzW6, Field::Pool, Field::MW}) {
            accepted = accepted && table_.ValidateField(field);
        }
    });
    return accepted ? probes_.FromFields(table_.fields) : std::nullopt;
}

void MainWindow::mnuKampfrundeClicked() {
    if (kampfrunde_ != nullptr) {
        return;
    }
    if (!round_) {
        round_ =
            std::make_unique<CombatRound>(settings_, writer_, DecimalSeparator(), MessageBoxSink());
        round_->Load();
    }
    kampfrunde_ = new KampfrundeWindow(*round_, nullptr);
    connect(kampfrunde_, &KampfrundeWindow::rolled, this, &MainWindow::addInitiativeRolls);
    connect(this, &MainWindow::initiativeChanged, kampfrunde_,
            &KampfrundeWindow::initiativeChanged);
    connect(kampfrunde_, &KampfrundeWindow::initiativeEdited, this, &MainWindow::initiativeChanged);
    placeCompanion(kampfrunde_);
}

void MainWindow::addInitiativeRolls(const std::vector<HistoryEntry>& entries) {
    for (HistoryEntry entry : entries) {
        StampEntry(entry, ClockText());
        table_.history.Add(std::move(entry));
    }
    emit historyChanged();
}

void MainWindow::showCompanion(QWidget* window) {
    // A disabled Karma button clicks to nothing, from there as from here.
    window->addActions(companionKeys_);
    placeCompanion(window);
}

void MainWindow::placeCompanion(QWidget* window) {
    // A window of its own shows in the task bar: with the program's icon.
    window->setWindowIcon(windowIcon());
    companionPlaces_->show(window);
}

void MainWindow::mnuAboutClicked() {
    if (about_ != nullptr) {
        return;
    }
    about_ = new AboutWindow(this);
    about_->show();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Enter presses the default button wherever the focus is: in an entry field (which is not
    // validated then) or on a quick button. Roll, Initiative and Karma take Enter themselves.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // click() takes the same path as the mouse, through cmdRollClicked(), and does nothing
        // while the button is disabled.
        cmdRoll_->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool MainWindow::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    // Decoding the icon's pictures costs more than anything the first paint shows, and the
    // icon is only needed for the title bar and the task bar: it comes right after that paint,
    // with the divided result view when the combined one is in front.
    if (event->type() == QEvent::Paint && !iconRequested_) {
        iconRequested_ = true;
        QTimer::singleShot(0, this, [this] {
            setWindowIcon(ProgramIcon());
            buildDividedView();
            showPanel();
        });
    }
    return handled;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    for (QWidget* window : std::initializer_list<QWidget*>{options_, about_, history_, stats_,
                                                           proben_, kampfrunde_}) {
        if (window != nullptr) {
            window->close();
        }
    }
    emit unloading();
    event->accept();
}
