// The plan label font: its family choice, the copy that the plan items scale, and the widths of
// texts in it.
#include "FontManager.h"
#include "FontTextWidths.h"
#include "Support/TestRegistry.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QtTest>

class tst_FontManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preferredFamily_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("arial first") << QStringList{"DejaVu Sans", "Segoe UI", "Arial"} << "Arial";
        QTest::newRow("arial in other case") << QStringList{"arial"} << "Arial";
        QTest::newRow("segoe without arial") << QStringList{"Segoe UI", "Arial Black"} << "Segoe UI";
        QTest::newRow("neither") << QStringList{"DejaVu Sans", "Liberation Sans"} << "Default Family";
        QTest::newRow("none installed") << QStringList{} << "Default Family";
    }

    void preferredFamily()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, expected);
        QCOMPARE(FontManager::preferredFamily(installed, QStringLiteral("Default Family")), expected);
    }

    void planLabelFont()
    {
        FontManager::init();
        QFont font = FontManager::planLableFont();
        QCOMPARE(font.pixelSize(), 1);
        QCOMPARE(font.hintingPreference(), QFont::PreferNoHinting);
        const QString family = font.family();
        if (QFontDatabase::hasFamily(QStringLiteral("Arial")))
            QCOMPARE(family, QStringLiteral("Arial"));
        else if (QFontDatabase::hasFamily(QStringLiteral("Segoe UI")))
            QCOMPARE(family, QStringLiteral("Segoe UI"));
        else
            QCOMPARE(family, QFont().family());
        // Each caller gets its own copy to scale.
        font.setPixelSize(40);
        QCOMPARE(FontManager::planLableFont().pixelSize(), 1);
    }

    // The kept widths are the font's own advances, the first time and again; kerned pairs included.
    void planLabelTextWidths()
    {
        FontManager::init();
        const QFontMetricsF metrics(FontManager::planLableFont());
        for (int round = 0; round < 2; ++round)
            for (const QString &text :
                 {QStringLiteral("INV 123.45"), QStringLiteral("AVA Wo"), QString(),
                  QStringLiteral("300 mm CONC @ 0.45%"), QStringLiteral("Q=0.035 m³/s")})
                QCOMPARE(FontManager::planLabelTextWidth(text), metrics.horizontalAdvance(text));
    }

    // A text measured by its runs of figures and of the rest is as wide as Qt shapes it whole, in
    // every installed family at the plan's size and at one that reads: figures beside capitals,
    // stops, signs and spaces that fonts kern, figures kerned among themselves ("11"), a lock
    // sign outside the font, a tab after a seam (its advance depends on where it stands), figures
    // within right-to-left text, texts without a seam and empty ones, first measured and kept.
    void textWidthsByRunsAreTheWholeTexts()
    {
        QStringList texts = {QString(),
                             QStringLiteral("TOP"),
                             QStringLiteral("11.11"),
                             QStringLiteral("."),
                             QStringLiteral("Q=0.035 m\u00b3/s"),
                             QStringLiteral("\u0645\u0646 12.5"),
                             QStringLiteral("12.5 A\tB"),
                             QStringLiteral("\u05D0 7.5 \u05D1")};
        const QStringList before = {QString(),
                                    QStringLiteral("TOP "),
                                    QStringLiteral("NW INV. -"),
                                    QStringLiteral("T"),
                                    QStringLiteral("Y."),
                                    QStringLiteral("AV"),
                                    QStringLiteral("L'"),
                                    QStringLiteral("W-"),
                                    QStringLiteral("(")};
        const QStringList figures = {QStringLiteral("1"), QStringLiteral("0.75"), QStringLiteral("111.14"),
                                     QStringLiteral("7.7.7"), QStringLiteral("1234567890.0987654321")};
        const QStringList after = {QString(),
                                   QStringLiteral("%"),
                                   QStringLiteral("-250mm DIA."),
                                   QStringLiteral("\U0001F512"),
                                   QStringLiteral("T"),
                                   QStringLiteral("V. 4"),
                                   QStringLiteral(")")};
        for (const QString &b : before)
            for (const QString &f : figures)
                for (const QString &a : after)
                    texts.append(b + f + a);
        bool someFontByRuns = false;
        for (const QString &family : QFontDatabase::families()) {
            for (const int pixels : {1, 13}) {
                QFont font(family);
                font.setHintingPreference(QFont::PreferNoHinting);
                font.setPixelSize(pixels);
                const QFontMetricsF metrics(font);
                FontTextWidths widths(font);
                someFontByRuns = someFontByRuns || widths.measuresByRuns();
                for (int round = 0; round < 2; ++round)
                    for (const QString &text : std::as_const(texts))
                        QVERIFY2(widths.width(text) == metrics.horizontalAdvance(text),
                                 qPrintable(family + QStringLiteral(": ") + text));
            }
        }
        QVERIFY(someFontByRuns);
    }
};

MORNVALE_TEST(tst_FontManager);
#include "tst_FontManager.moc"
