// The program's looks under desktop themes: contrast of its coloured texts in light, dark and
// high-contrast palettes, measured on the painted pixels.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QtTest>

#include "ui/aboutwindow.h"
#include "ui/historywindow.h"
#include "ui/optionswindow.h"
#include "ui/splashwindow.h"
#include "ui/statswindow.h"
#include "uitest.h"

namespace {

// The contrast of the painted text against `background`: that of its most distinct pixel,
// which is where the letters are solid.
double PaintedContrast(QWidget* widget, const QColor& background) {
    const QImage image = widget->grab().toImage();
    double best = 1.0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            best = std::max(best, ContrastRatio(image.pixelColor(x, y), background));
        }
    }
    return best;
}

// The Würfeln lettering against what surrounds it on the painted button: the most common colour
// two pixels beside the lettering's dark red.
double LetteringContrast(QWidget* button) {
    const QImage image = button->grab().toImage();
    const QColor lettering(0x7A, 0x14, 0x14);
    const auto isLettering = [&lettering](const QColor& c) {
        return std::abs(c.red() - lettering.red()) + std::abs(c.green() - lettering.green()) +
                   std::abs(c.blue() - lettering.blue()) <
               40;
    };
    QHash<QRgb, int> around;
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 2; x < image.width() - 2; ++x) {
            if (!isLettering(image.pixelColor(x, y))) {
                continue;
            }
            for (const QPoint step : {QPoint(2, 0), QPoint(-2, 0), QPoint(0, 2), QPoint(0, -2)}) {
                const QColor c = image.pixelColor(QPoint(x, y) + step);
                if (ContrastRatio(c, lettering) > 1.3) {  // not an edge of the letter itself
                    ++around[c.rgb()];
                }
            }
        }
    }
    if (around.isEmpty()) {
        return 0.0;
    }
    const auto most = std::max_element(around.cbegin(), around.cend());
    return ContrastRatio(lettering, QColor(most.key()));
}

QPalette PaletteOf(const QColor& window, const QColor& text) {
    QPalette palette(window);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, text);
    }
    palette.setColor(QPalette::Base, window);
    palette.setColor(QPalette::Button, window);
    return palette;
}

}  // namespace

class TestLook : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }
    void cleanup() {
        QApplication::setPalette(QPalette());
        ApplyProgramLook(std::nullopt);
    }

    void colouredTextsReadOnEveryPalette_data();
    void colouredTextsReadOnEveryPalette();
    void poolOnlyStaysClearOfTheFrame();
    void windowsGrowWithTheDesktopFont_data();
    void windowsGrowWithTheDesktopFont();
};

void TestLook::colouredTextsReadOnEveryPalette_data() {
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << QColor(0xEF, 0xEF, 0xEF) << QColor(Qt::black);
    QTest::newRow("dark") << QColor(0x22, 0x20, 0x20) << QColor(Qt::white);
    QTest::newRow("dark grey") << QColor(0x52, 0x5C, 0x63) << QColor(Qt::white);
    QTest::newRow("dark olive") << QColor(0x19, 0x19, 0x0E) << QColor(0xE0, 0xE0, 0xD0);
    QTest::newRow("high contrast black") << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("high contrast white") << QColor(Qt::white) << QColor(Qt::black);
}

void TestLook::colouredTextsReadOnEveryPalette() {
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    QApplication::setPalette(PaletteOf(window, text));
    ProgramDir dir;
    std::unique_ptr<Program> program = dir.start();
    MainWindow* main = program->mainWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    ScriptedDice dice;
    dice.throws({1, 1});  // two ones of two W6: Patzer, and no W6 success
    QTest::keyClicks(Control<QLineEdit>(main, "txtAnzW6"), QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const double lettering = LetteringContrast(Control(main, "cmdRoll"));
    QVERIFY2(lettering >= 3.0, qPrintable(QStringLiteral("Würfeln: %1:1").arg(lettering)));
    for (bool divided : {false, true}) {
        main->showView(divided);
        for (const char* name : {"lblNoDiceSuccess", "lblFailure"}) {
            for (QLabel* indicator : main->findChildren<QLabel*>(QLatin1String(name))) {
                if (!indicator->isVisible()) {
                    continue;
                }
                const double contrast = PaintedContrast(indicator, window);
                QVERIFY2(contrast >= 4.5,
                         qPrintable(QStringLiteral("%1: %2:1")
                                        .arg(QLatin1String(name), QString::number(contrast))));
            }
        }
    }

    // The splash window is white under every theme; its motto must not be white as well.
    SplashWindow splash;
    auto* motto = Control<QLabel>(&splash, "Label1");
    const double contrast = PaintedContrast(motto, Qt::white);
    QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
}

void TestLook::poolOnlyStaysClearOfTheFrame() {
    // In the combined view "Nur Poolerfolge" sits in the frame, below its top border line.
    ProgramDir dir;
    std::unique_ptr<Program> program = dir.start();
    MainWindow* main = program->mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    auto* frame = Control<QGroupBox>(main, "fraResultsTotal");
    // The border line, found on the painted frame: the first row that differs from the window
    // in a column where the frame has nothing else.
    const QImage image = frame->grab().toImage();
    const int column = 156;
    const QColor window = frame->palette().color(QPalette::Window);
    int line = 0;
    while (line < image.height() && image.pixelColor(column, line) == window) {
        ++line;
    }
    QVERIFY(line < 40);
    for (const char* name : {"lblNoDiceSuccess", "lblFailure"}) {
        QLabel* label = Control<QLabel>(frame, name);
        const QRect place = label->geometry();
        QVERIFY2(place.bottom() < line || place.top() > line + 1, name);
    }
    // Nor do the two indicators run into each other.
    QVERIFY(!Control<QLabel>(frame, "lblNoDiceSuccess")
                 ->geometry()
                 .intersects(Control<QLabel>(frame, "lblFailure")->geometry()));
}

void TestLook::windowsGrowWithTheDesktopFont_data() {
    QTest::addColumn<qreal>("points");
    QTest::newRow("no desktop font") << 0.0;
    QTest::newRow("DejaVu Sans 10") << 10.0;
    QTest::newRow("DejaVu Sans 12") << 12.0;
    QTest::newRow("DejaVu Sans 14") << 14.0;
}

void TestLook::windowsGrowWithTheDesktopFont() {
    QFETCH(qreal, points);
    QFont desktop(QStringLiteral("DejaVu Sans"));
    desktop.setPointSizeF(points);
    ApplyProgramLook(points > 0 ? std::optional<QFont>(desktop) : std::nullopt);
    const double scale = DesktopScale();
    QCOMPARE(scale > 1.0, points > 0);

    ProgramDir dir;
    std::unique_ptr<Program> program = dir.start();
    MainWindow* main = program->mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    for (const char* item : {"mnuEinstellungen", "mnuStatistiken", "mnuVerlauf", "mnuAbout"}) {
        main->findChild<QAction*>(QLatin1String(item))->trigger();
    }
    SplashWindow splash;
    splash.show();
    QList<QWidget*> windows{main,
                            main->optionsWindow(),
                            main->statsWindow(),
                            main->historyWindow(),
                            main->aboutWindow(),
                            &splash};

    // The main window's client area grows by one ratio both ways, at least the font's.
    const QSize client = main->centralWidget()->size();
    if (points == 0) {
        QCOMPARE(client, QSize(313, 368));
        QCOMPARE(main->font().pointSizeF(), 8.25);
    } else {
        QVERIFY2(client.width() >= 313 * scale - 1, qPrintable(QString::number(scale)));
        QVERIFY(std::abs(client.width() / 313.0 - client.height() / 368.0) < 0.01);
    }
    const qreal windowPoints = points > 0 ? points : 8.25;
    for (QWidget* window : windows) {
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Every window grows by about the same ratio; none runs away.
        const QSize layout = window->property("layoutSize").toSize();
        if (layout.isValid()) {
            QVERIFY2(window->width() <= layout.width() * scale * 1.25 + 2,
                     qPrintable(window->objectName()));
        }
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (widget->window() != window || !widget->isVisibleTo(window)) {
                continue;
            }
            const QString where = window->objectName() + QLatin1Char('/') + widget->objectName();
            QString text;
            int room = -1;
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                if (label->textFormat() != Qt::RichText && label->pixmap().isNull()) {
                    text = label->text().remove(QLatin1Char('&'));
                    room = label->contentsRect().width();
                }
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                text = button->text().remove(QLatin1Char('&'));
                room = button->width() - (qobject_cast<QCheckBox*>(button) ? 18 : 4);
            }
            if (text.isEmpty() || room < 0) {
                continue;
            }
            // Nothing shrunk below the window's font, nothing clipped.
            // (Without a desktop font, a substitute font that runs wider is shrunk to fit.)
            QVERIFY2(points == 0 || widget->font().pointSizeF() >= windowPoints - 0.01,
                     qPrintable(where + QLatin1Char(' ') + text));
            const QFontMetrics metrics(widget->font());
            for (const QString& line : text.split(QLatin1Char('\n'))) {
                QVERIFY2(metrics.horizontalAdvance(line) <= room,
                         qPrintable(QStringLiteral("%1 clips %2: %3 > %4")
                                        .arg(where, line)
                                        .arg(metrics.horizontalAdvance(line))
                                        .arg(room)));
            }
            QVERIFY2(metrics.height() * text.count(QLatin1Char('\n')) + metrics.ascent() <=
                         widget->height(),
                     qPrintable(where + QLatin1String(" too low for ") + text));
        }
    }
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
