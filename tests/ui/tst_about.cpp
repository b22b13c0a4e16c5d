// The About window: texts, place, the homepage link and closing.
#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QtTest>

#include "ui/aboutwindow.h"
#include "ui/buildinfo.h"
#include "ui/pictures.h"
#include "ui/weblink.h"
#include "uitest.h"

// Receives the addresses the program hands to the browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Grows by one entry per handed-on address and is never emptied here; cleanup() does that
    // between tests.
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Qt Test runs init() and cleanup() around each test and each data row, so every one of them gets
// its own program with the About window already open. Only the catcher lives through the whole
// run.
class TestAbout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        PrepareUiTests();
        // Handlers are set per scheme. The schemes that must not be handed on need one too:
        // without it a file or mailto address would go to the desktop, the list would stay empty
        // and onlyWebAddressesAreHandedOn() would pass wrongly.
        for (const char* scheme : {"http", "https", "file", "mailto"}) {
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher_, "open");
        }
    }
    void init();
    void cleanup() {
        // The program goes first, while the directory it was started from still exists.
        program_.reset();
        dir_.reset();
        catcher_.opened.clear();
    }

    void showsTitleVersionAndPlace();
    void linkOpensTheHomepage();
    void linkOpensFromTheKeyboard_data();
    void linkOpensFromTheKeyboard();
    void onlyWebAddressesAreHandedOn();
    void picturesAreCompiledIn_data();
    void picturesAreCompiledIn();
    void pixelPicturesMatchTheirPng();
    void closesWithEnterOrEscape_data();
    void closesWithEnterOrEscape();

private:
    std::unique_ptr<ProgramDir> dir_;
    std::unique_ptr<Program> program_;
    // Becomes null by itself once the window is destroyed, which is how closesWithEnterOrEscape()
    // sees the closing.
    QPointer<AboutWindow> about_;
    UrlCatcher catcher_;
};

void TestAbout::init() {
    dir_ = std::make_unique<ProgramDir>();
    program_ = dir_->start();
    MainWindow* main = program_->mainWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    main->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    about_ = main->aboutWindow();
    QVERIFY(about_ != nullptr);
    QVERIFY(ActivateAndWait(about_));
    // Triggered a second time with the window still open.
    main->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    QCOMPARE(main->aboutWindow(), about_.data());  // one instance only
}

void TestAbout::showsTitleVersionAndPlace() {
    QCOMPARE(about_->windowTitle(), QStringLiteral("About Trevask Dice"));
    QCOMPARE(Control<QLabel>(about_, "lblTitle")->text(), QStringLiteral("Trevask Dice"));
    QCOMPARE(Control<QLabel>(about_, "lblVersion")->text(), QStringLiteral("Version 1.5.0"));
    QCOMPARE(about_->geometry(), QRect(156, 129, 369, 184));
    QCOMPARE(QApplication::focusWidget(), Control(about_, "cmdOK"));
    QVERIFY(!Control<QLabel>(about_, "lblCopyright")->text().isEmpty());
    // One line break, so the text has exactly two lines.
    QCOMPARE(Control<QLabel>(about_, "lblDisclaimer")->text().count(QLatin1Char('\n')), 1);
}

void TestAbout::linkOpensTheHomepage() {
    auto* link = Control<QLabel>(about_, "lblHPLink");
    QVERIFY(link->text().contains(QLatin1String(kHomepage)));
    // Emitting the signal tests what is connected to it without having to hit the link with the
    // mouse; the real key path is covered by linkOpensFromTheKeyboard().
    emit link->linkActivated(QLatin1String(kHomepage));
    QCOMPARE(catcher_.opened, (QList<QUrl>{QUrl(QLatin1String(kHomepage))}));
}

void TestAbout::linkOpensFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestAbout::linkOpensFromTheKeyboard() {
    QFETCH(int, key);
    auto* link = Control<QLabel>(about_, "lblHPLink");
    // The focus starts on cmdOK, so a single Tab must lead to the link.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), link);
    QTest::keyClick(link, static_cast<Qt::Key>(key));
    QCOMPARE(catcher_.opened, (QList<QUrl>{QUrl(QLatin1String(kHomepage))}));
    QVERIFY(about_ != nullptr && about_->isVisible());  // Enter on the link leaves OK alone
    // The link takes the palette's link colour, so a dark palette keeps it readable.
    QVERIFY(!link->text().contains(QLatin1String("color")));
}

void TestAbout::onlyWebAddressesAreHandedOn() {
    OpenWebAddress(QStringLiteral("file:///etc/passwd"));
    OpenWebAddress(QStringLiteral("mailto:someone@example.org"));
    OpenWebAddress(QStringLiteral("not a url at all"));
    QVERIFY(catcher_.opened.isEmpty());
    // The accepted address also proves that the catcher is listening, so the empty list before it
    // means refusal.
    OpenWebAddress(QStringLiteral("http://example.org/"));
    QCOMPARE(catcher_.opened.size(), 1);
}

void TestAbout::picturesAreCompiledIn_data() {
    // Sizes are in device-independent pixels: "roll" at ratio 2.0 must hold 240 x 64 real pixels
    // and still report 120 x 32.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("roll") << "roll" << QSize(120, 32);
    QTest::newRow("splash") << "splash" << QSize(400, 213);
    QTest::newRow("about") << "about" << QSize(89, 125);
}

void TestAbout::picturesAreCompiledIn() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    for (qreal ratio : {1.0, 2.0}) {
        const QPixmap picture = LoadPicture(name, ratio);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.deviceIndependentSize().toSize(), size);
        QCOMPARE(picture.size(), size * ratio);
    }
    const QList<int> sizes = IconSizes();
    // The icon is expected to offer only the sizes up to 64, so larger entries of IconSizes() are
    // left out of the count.
    QCOMPARE(ProgramIcon().availableSizes().size(),
             std::count_if(sizes.begin(), sizes.end(), [](int side) { return side <= 64; }));
}

void TestAbout::pixelPicturesMatchTheirPng() {
    // The Würfeln picture comes as its bare pixels, painted without decoding: the same pixels
    // as the PNG it is made from.
#ifdef Q_OS_WIN
    QSKIP(
        "the Windows build is cross-built, which cannot run the tool that makes the pixels; "
        "it decodes the PNG");
#endif
    for (const char* name : {"roll", "roll@2x"}) {
        const QString base = QStringLiteral(":/pictures/") + QLatin1String(name);
        // Checked first because a picture decoded from the PNG would pass the comparison below
        // just as well and hide that the pixels are absent.
        QVERIFY2(QFile::exists(base + QLatin1String(".pixels")), name);
        // QImage's == also compares the formats, so both sides are brought to the same one.
        const QImage png = QImage(base + QLatin1String(".png"))
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage shown =
            LoadPicture(QStringLiteral("roll"), base.endsWith(QLatin1String("@2x")) ? 2.0 : 1.0)
                .toImage()
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A wrong size is reported here with both values; the comparison of the images could only
        // say that they differ.
        QCOMPARE(shown.size(), png.size());
        QVERIFY2(shown == png, name);
    }
}

void TestAbout::closesWithEnterOrEscape_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestAbout::closesWithEnterOrEscape() {
    QFETCH(int, key);
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
    // The window may be deleted only when the event loop runs again, so this keeps processing
    // events until the pointer is null.
    QTRY_VERIFY(about_ == nullptr);
    // The main window must let go of it as well, or its pointer would outlast the window.
    QVERIFY(program_->mainWindow()->aboutWindow() == nullptr);
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
