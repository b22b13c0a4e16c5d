// The window "Statistiken": ten attributes stored as they change, validated as they are left,
// and a button that sets up the attribute test in the main window.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "settings/datfiles.h"
#include "ui/optionswindow.h"
#include "ui/statswindow.h"
#include "uitest.h"

// Drives the attribute window with simulated clicks and keys and compares what its fields show
// with what reaches the settings file, the main window and the Options window. Each test function,
// and each of its data rows, gets a fresh directory from init(). The test then calls open(), which
// starts the program on the given file contents and sets program_ and main_ for the steps that
// follow. File contents are checked only after SettleWrites(), because a separate writer stores
// the changes.
class TestStats : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }
    void init() { dir_ = std::make_unique<ProgramDir>(); }
    // The program goes first: its settings file lies in the directory that dir_ removes when
    // destroyed.
    void cleanup() {
        program_.reset();
        dir_.reset();
    }

    void listsTheTenAttributesInOrder();
    void valuesAreStoredAsTheyChange();
    void refusesWhatIsNoAttribute_data();
    void refusesWhatIsNoAttribute();
    void buttonSetsUpTheAttributeTest();
    void initiativeValuesAreThoseOfEinstellungen_data();
    void initiativeValuesAreThoseOfEinstellungen();

private:
    // The default argument is a null QByteArray, so start() writes no file and the program meets
    // whatever the directory already holds.
    StatsWindow* open(const QByteArray& settings = {});
    // Needs a running program_. The wait's result is not checked here, so a write that never
    // happened shows up as a wrong value in the caller's comparison.
    QString stored(const char* key) const {
        SettleWrites(*program_);
        return QString::fromStdString(
            ReadSetting(dir_->settingsFile().toStdString(), "Statistiken", key));
    }

    std::unique_ptr<ProgramDir> dir_;
    std::unique_ptr<Program> program_;
    // Set by each open() from the program just started; do not use it between program_.reset() and
    // the next open().
    MainWindow* main_ = nullptr;
};

// Returns null when a window is missing or does not become active. Callers check that with
// QVERIFY, which cannot stand here because it leaves a function with a plain return.
StatsWindow* TestStats::open(const QByteArray& settings) {
    program_ = dir_->start(settings);
    main_ = program_->mainWindow();
    if (main_ == nullptr || !ActivateAndWait(main_)) {
        return nullptr;
    }
    main_->findChild<QAction*>(QStringLiteral("mnuStatistiken"))->trigger();
    StatsWindow* stats = main_->statsWindow();
    return stats != nullptr && ActivateAndWait(stats) ? stats : nullptr;
}

void TestStats::listsTheTenAttributesInOrder() {
    StatsWindow* stats = open("[Statistiken]\nStaerke=4\nMagie=77\nEssenz=x\n");
    QVERIFY(stats != nullptr);
    QCOMPARE(stats->windowTitle(), QStringLiteral("Statistiken"));
    QStringList names;
    QString keys;
    // findChildren follows the order of the child objects, so the comparison below also fixes the
    // order of the buttons. The close button is left out of the names, but its access key still
    // has to differ from the others.
    for (QPushButton* button : stats->findChildren<QPushButton*>()) {
        if (button->objectName() != QLatin1String("cmdClose")) {
            names << button->text().remove(QLatin1Char('&'));
        }
        // The letter after the ampersand is the access key: a caption "Ma&gie" would add "g".
        keys += button->text()[button->text().indexOf(QLatin1Char('&')) + 1].toLower();
    }
    QCOMPARE(names,
             (QStringList{"Konstitution", "Schnelligkeit", "Stärke", "Charisma", "Intelligenz",
                          "Willenskraft", "Reaktion", "Essenz", "Magie", "Initiative"}));
    for (const QChar key : keys) {
        QCOMPARE(keys.count(key), 1);  // every access key serves once
    }
    QCOMPARE(Control<QLineEdit>(stats, "txtStaerke")->text(), QStringLiteral("4"));
    QCOMPARE(Control<QLineEdit>(stats, "txtMagie")->text(), QStringLiteral("77"));
    // The file holds "x" for Essenz, which is no number and has to appear as 0.
    QCOMPARE(Control<QLineEdit>(stats, "txtEssenz")->text(), QStringLiteral("0"));
    QCOMPARE(Control<QLineEdit>(stats, "txtMagie")->maxLength(), 2);
    QVERIFY(!stats->isModal());
}

void TestStats::valuesAreStoredAsTheyChange() {
    StatsWindow* stats = open();
    QVERIFY(stats != nullptr);
    auto* field = Control<QLineEdit>(stats, "txtWillenskraft");
    QTest::mouseClick(field, Qt::LeftButton);
    QCOMPARE(field->text(), QString());  // entering empties
    QTest::keyClicks(field, QStringLiteral("12"));
    // Read before Tab is pressed, so this shows that storing does not wait for the field to be
    // left.
    QCOMPARE(stored("Willenskraft"), QStringLiteral("12"));
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(field->text(), QStringLiteral("12"));
    QVERIFY(QString::fromUtf8(ReadFile(dir_->settingsFile())).contains("[Statistiken]"));

    // Ends the first run before the second begins; open() alone would start the new program while
    // the old one still existed. The directory stays, so the new run reads the stored 12.
    program_.reset();
    stats = open();
    QVERIFY(stats != nullptr);
    QCOMPARE(Control<QLineEdit>(stats, "txtWillenskraft")->text(), QStringLiteral("12"));
}

void TestStats::refusesWhatIsNoAttribute_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("letter") << "x";
    QTest::newRow("negative") << "-1";
    QTest::newRow("fraction") << ",5";
}

void TestStats::refusesWhatIsNoAttribute() {
    QFETCH(QString, typed);
    StatsWindow* stats = open("[Statistiken]\nStaerke=3\n");
    QVERIFY(stats != nullptr);
    // Has to exist before the typing, as it collects messages only during its lifetime. The
    // comparison below expects exactly one, so a second message while typing or leaving would fail
    // the test.
    MessageLog log;
    auto* field = Control<QLineEdit>(stats, "txtStaerke");
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(log.messages,
             (QList<QPair<QString, QString>>{
                 {QStringLiteral("Keine numerische Eingabe!"), QStringLiteral("Stärke")}}));
    // The refused Tab must leave the focus in the same field.
    QCOMPARE(QApplication::focusWidget(), field);
    // Neither emptying the field on entry nor the refused text may replace the 3 in the file.
    QCOMPARE(stored("Staerke"), QStringLiteral("3"));
}

void TestStats::buttonSetsUpTheAttributeTest() {
    StatsWindow* stats = open("[Statistiken]\nSchnelligkeit=6\n");
    QVERIFY(stats != nullptr);
    // A roll first, so that Karma is on and the free-roll fields are touched.
    Control<QLineEdit>(main_, "txtUDSides")->setText(QStringLiteral("20"));
    QTest::mouseClick(Control<QPushButton>(stats, "cmdSchnelligkeit"), Qt::LeftButton);
    QCOMPARE(Control<QLineEdit>(main_, "txtAnzW6")->text(), QStringLiteral("6"));
    QCOMPARE(Control<QLineEdit>(main_, "txtUDSides")->text(), QStringLiteral("0"));
    QVERIFY(!Control<QPushButton>(main_, "cmdRollKarma")->isEnabled());
    // The click went to the statistics window; the main window must be active again before the
    // focus widget is asked for and sent Return.
    QVERIFY(ActivateAndWait(main_));
    ScriptedDice dice;
    // Six throws for Schnelligkeit 6; the check below fails if the test rolls fewer or more.
    dice.throws({1, 2, 3, 4, 5, 5});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the attribute test
    QVERIFY(dice.usedUpExactly());
    QCOMPARE(Control<QLabel>(main_, "lblSuccessTotal")->text(), QStringLiteral("3"));
}

void TestStats::initiativeValuesAreThoseOfEinstellungen_data() {
    QTest::addColumn<bool>("typedInStats");
    QTest::addColumn<QString>("statsField");
    QTest::addColumn<QString>("optionsField");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::newRow("Reaktion in Statistiken") << true << "txtReaktion"
                                             << "txtReaktion"
                                             << "Reaktion"
                                             << "7" << 7;
    // One value under three names: txtInitiative here, txtIni in the Options window and Iniwuerfel
    // in the file.
    QTest::newRow("Initiative in Statistiken") << true << "txtInitiative"
                                               << "txtIni"
                                               << "Iniwuerfel"
                                               << "3" << 3;
    // A negative Reaktion is accepted in the Options window, whereas "-1" is refused for Stärke in
    // the statistics window.
    QTest::newRow("Reaktion in Einstellungen") << false << "txtReaktion"
                                               << "txtReaktion"
                                               << "Reaktion"
                                               << "-4" << -4;
    QTest::newRow("Iniwürfel in Einstellungen") << false << "txtInitiative"
                                                << "txtIni"
                                                << "Iniwuerfel"
                                                << "2" << 2;
    // Three characters must fit into both fields, so the limit of two that txtMagie has cannot
    // apply to them.
    QTest::newRow("Reaktion beyond two digits") << true << "txtReaktion"
                                                << "txtReaktion"
                                                << "Reaktion"
                                                << "150" << 150;
}

void TestStats::initiativeValuesAreThoseOfEinstellungen() {
    QFETCH(bool, typedInStats);
    QFETCH(QString, statsField);
    QFETCH(QString, optionsField);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(int, value);
    // Both values start at 1 under [Initiative], and no [Statistiken] section exists, so the check
    // near the end can tell whether one was added.
    StatsWindow* stats = open("[Initiative]\nReaktion=1\nIniwuerfel=1\n");
    QVERIFY(stats != nullptr);
    QCOMPARE(Control<QLineEdit>(stats, "txtReaktion")->text(), QStringLiteral("1"));
    QCOMPARE(Control<QLineEdit>(stats, "txtInitiative")->text(), QStringLiteral("1"));
    main_->findChild<QAction*>(QStringLiteral("mnuEinstellungen"))->trigger();
    OptionsWindow* options = main_->optionsWindow();
    QVERIFY(options != nullptr);

    auto* inStats = Control<QLineEdit>(stats, statsField.toLatin1());
    auto* inOptions = Control<QLineEdit>(options, optionsField.toLatin1());
    QLineEdit* typedInto = typedInStats ? inStats : inOptions;
    QLineEdit* other = typedInStats ? inOptions : inStats;
    // Both windows are open and the Options window came last, so the one to type into is brought
    // to the front explicitly.
    QVERIFY(ActivateAndWait(typedInto->window()));
    QTest::mouseClick(typedInto, Qt::LeftButton);
    QTest::keyClicks(typedInto, typed);
    QCOMPARE(other->text(), typed);  // at once, while the player still types
    QTest::keyClick(typedInto, Qt::Key_Tab);
    QCOMPARE(typedInto->text(), typed);
    // Picks the settings member that belongs to the key, to check the program's number as well as
    // the texts. The cast to int below gives QCOMPARE two operands of one type.
    const std::int16_t ProgramSettings::*member = key == QLatin1String("Reaktion")
                                                      ? &ProgramSettings::Reaktion
                                                      : &ProgramSettings::Iniwuerfel;
    QCOMPARE(int(program_->settings().*member), value);
    QVERIFY(SettleWrites(*program_));
    QCOMPARE(QString::fromStdString(
                 ReadSetting(dir_->settingsFile().toStdString(), "Initiative", key.toStdString())),
             typed);
    QVERIFY(!QString::fromUtf8(ReadFile(dir_->settingsFile())).contains("[Statistiken]"));

    // The attribute button and the initiative roll both use the one value.
    QTest::mouseClick(
        Control<QPushButton>(
            stats, statsField == QLatin1String("txtReaktion") ? "cmdReaktion" : "cmdInitiative"),
        Qt::LeftButton);
    // The button is always pressed in the statistics window, even when the value was typed in the
    // other one. The row with -4 therefore expects "-4" in the dice field.
    QCOMPARE(Control<QLineEdit>(main_, "txtAnzW6")->text(), QString::number(value));
}

// Supplies main() with the application object that widgets need.
QTEST_MAIN(TestStats)
#include "tst_stats.moc"
