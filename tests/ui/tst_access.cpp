// What screen readers are told, read through the accessible interfaces as a screen reader's
// bridge reads them. The offscreen platform passes no accessibility events on, so the events
// themselves are checked against the real program by tools/a11y-check.sh.
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include "ui/aboutwindow.h"
#include "ui/announce.h"
#include "ui/optionswindow.h"
#include "ui/statswindow.h"
#include "ui/weblink.h"
#include "uitest.h"

namespace {

QAccessibleInterface* Read(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

}  // namespace

class TestAccess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }
    void init();
    void cleanup() {
        program_.reset();
        dir_.reset();
    }

    void rollsAreToldWhereTheFocusIs_data();
    void rollsAreToldWhereTheFocusIs();
    void tabToAFieldTellsTheFocusBeforeTheCaret_data();
    void tabToAFieldTellsTheFocusBeforeTheCaret();
    void resultBoxesReadAsNameAndValue();
    void aboutPictureHasANameAndTheHomepageIsALink();

private:
    QLineEdit* field(const char* name) const { return Control<QLineEdit>(main_, name); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    std::unique_ptr<ProgramDir> dir_;
    std::unique_ptr<Program> program_;
    MainWindow* main_ = nullptr;
};

void TestAccess::init() {
    dir_ = std::make_unique<ProgramDir>();
    program_ = dir_->start(QByteArrayLiteral("[Initiative]\nReaktion=5\nIniwuerfel=1\n"));
    main_ = program_->mainWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_));
    QTRY_COMPARE(QApplication::focusWidget(), field("txtAnzW6"));
    QVERIFY(WaitUntilStarted(main_));
}

void TestAccess::rollsAreToldWhereTheFocusIs_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("told");
    const int none = Qt::NoModifier;
    const int alt = Qt::AltModifier;
    // Every row first rolls 2 W6 showing 1 and 5 by Enter in the W6 field.
    QTest::newRow("a roll by Enter")
        << "txtAnzW6" << int(Qt::Key_Return) << none << "1 Erfolg, 1 Eins";
    QTest::newRow("Karma by Alt+K") << "txtAnzW6" << int(Qt::Key_K) << alt << "2 Erfolge, 0 Einsen";
    QTest::newRow("initiative by Alt+I") << "txtAnzW6" << int(Qt::Key_I) << alt << "Ergebnis: 8";
    QTest::newRow("a roll by Space on Würfeln")
        << "cmdRoll" << int(Qt::Key_Space) << none << "1 Erfolg, 1 Eins";
}

void TestAccess::rollsAreToldWhereTheFocusIs() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, told);
    ScriptedDice dice;
    dice.throws({1, 5});
    QTest::keyClicks(field("txtAnzW6"), QStringLiteral("2"));
    this->key(Qt::Key_Return);
    auto* focused = main_->findChild<QWidget*>(focus);
    focused->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), focused);

    // Karma rolls the failed die again; initiative rolls 1 die and adds Reaktion 5; a new roll
    // throws the same dice again.
    dice.throws(key == Qt::Key_K   ? std::initializer_list<int>{4}
                : key == Qt::Key_I ? std::initializer_list<int>{3}
                                   : std::initializer_list<int>{1, 5});
    // A screen reader speaks a notification that shows, wherever the focus is; it drops a
    // change of a control without the focus.
    QStringList heard;
    ScopedAnnouncementHandler handler([&heard](QWidget* notice, const QString& text) {
        QAccessibleInterface* read = Read(notice);
        QCOMPARE(read->role(), QAccessible::Notification);
        QCOMPARE(read->text(QAccessible::Name), text);
        QVERIFY(notice->isVisible());
        QVERIFY(!notice->hasFocus());
        heard << text;
    });
    this->key(static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(dice.usedUpExactly());  // an access key clicks its button a moment later
    QCOMPARE(heard, QStringList{told});
    QCOMPARE(QApplication::focusWidget(), focused);
}

void TestAccess::tabToAFieldTellsTheFocusBeforeTheCaret_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "frmMain";
    QTest::newRow("Einstellungen") << "mnuEinstellungen";
    QTest::newRow("Statistiken") << "mnuStatistiken";
}

void TestAccess::tabToAFieldTellsTheFocusBeforeTheCaret() {
    // Entering a field empties it. Had its caret moved before its focus was told, a screen
    // reader would take the new focus silently, and Tab would say nothing of the field.
    QFETCH(QString, window);
    QWidget* shown = main_;
    if (window != QLatin1String("frmMain")) {
        main_->findChild<QAction*>(window)->trigger();
        shown = window == QLatin1String("mnuEinstellungen")
                    ? static_cast<QWidget*>(main_->optionsWindow())
                    : static_cast<QWidget*>(main_->statsWindow());
        QVERIFY(shown != nullptr);
        QVERIFY(ActivateAndWait(shown));
    }
    const auto fields = shown->findChildren<QLineEdit*>();
    QVERIFY(!fields.isEmpty());
    // Qt tells a screen reader of a caret move when the cursor moves and no text is selected.
    QList<QLineEdit*> caretMoved;
    for (QLineEdit* field : fields) {
        connect(field, &QLineEdit::cursorPositionChanged, this, [field, &caretMoved] {
            if (!field->hasSelectedText()) {
                caretMoved << field;
            }
        });
    }
    QList<QLineEdit*> entered;
    // Around the whole tab chain once, and a little more.
    const auto steps = 2 * shown->findChildren<QWidget*>().size();
    for (qsizetype step = 0; step < steps && entered.size() < fields.size(); ++step) {
        caretMoved.clear();
        key(Qt::Key_Tab);
        auto* now = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (now == nullptr || entered.contains(now)) {
            continue;
        }
        entered << now;
        // Qt tells of the focus once the focus handlers are done: the field is empty by then.
        QVERIFY2(now->text().isEmpty(), qPrintable(now->objectName()));
        QVERIFY2(!caretMoved.contains(now), qPrintable(now->objectName()));
        QCOMPARE(now->cursorPosition(), 0);
        QCOMPARE(Read(now)->text(QAccessible::Name), now->accessibleName());
        QVERIFY(!now->accessibleName().isEmpty());
    }
    QCOMPARE(entered.size(), fields.size());
    for (QLineEdit* field : fields) {
        disconnect(field, nullptr, this, nullptr);
    }
}

void TestAccess::resultBoxesReadAsNameAndValue() {
    ScriptedDice dice;
    dice.throws({1, 4, 6, 5, 5, 1});  // 6 and 5 make 11
    QTest::keyClicks(field("txtAnzW6"), QStringLiteral("3"));
    Control<QLineEdit>(main_, "txtPool")->setText(QStringLiteral("2"));
    key(Qt::Key_Return);
    QVERIFY(dice.usedUpExactly());
    const struct {
        const char* box;
        const char* name;
        const char* value;
    } cases[] = {
        {"lblSuccessTotal", "Erfolge gesamt", "3"},
        {"lblOnesTotal", "Einsen gesamt", "2"},
        {"lblResultsTotal", "Ergebnisse gesamt", "11, 5, 4, 1, 1"},
        {"lblSuccessDice", "Erfolge W6", "2"},
        {"lblOnesDice", "Einsen W6", "1"},
        {"lblResultsDice", "Ergebnisse W6", "11, 4, 1"},
        {"lblSuccessPool", "Erfolge Pool", "1"},
        {"lblOnesPool", "Einsen Pool", "1"},
        {"lblResultsPool", "Ergebnisse Pool", "5, 1"},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* read = Read(Control<QLabel>(main_, c.box));
        QVERIFY2(read->textInterface() != nullptr, c.box);
        const QAccessibleTextInterface* text = read->textInterface();
        // Reading the window gives "Erfolge gesamt 3": the name, then the value as text.
        QCOMPARE(read->text(QAccessible::Name) + QLatin1Char(' ') +
                     text->text(0, text->characterCount()),
                 QString::fromUtf8(c.name) + QLatin1Char(' ') + QString::fromUtf8(c.value));
        QCOMPARE(read->text(QAccessible::Description), QString());
        QCOMPARE(read->role(), QAccessible::StaticText);
    }
}

void TestAccess::aboutPictureHasANameAndTheHomepageIsALink() {
    main_->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    AboutWindow* about = main_->aboutWindow();
    QVERIFY(about != nullptr);
    QAccessibleInterface* picture = Read(Control<QLabel>(about, "picIcon"));
    QCOMPARE(picture->role(), QAccessible::Graphic);
    QVERIFY(!picture->text(QAccessible::Name).isEmpty());

    auto* link = Control<WebLink>(about, "lblHPLink");
    QAccessibleInterface* read = Read(link);
    QCOMPARE(read->role(), QAccessible::Link);
    QVERIFY(read->text(QAccessible::Name).contains(link->shownAddress()));
    QVERIFY(read->state().focusable);
    // A screen reader opens it by its press action.
    QSignalSpy opened(link, &QLabel::linkActivated);
    QVERIFY(read->actionInterface() != nullptr);
    QVERIFY(
        read->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    read->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.front().front().toString(), link->address());
}

QTEST_MAIN(TestAccess)
#include "tst_access.moc"
