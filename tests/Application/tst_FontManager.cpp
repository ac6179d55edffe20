// The plan label font: its family choice, and the copy that the plan items scale.
#include "FontManager.h"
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
            for (const QString &text : {QStringLiteral("INV 123.45"), QStringLiteral("AVA Wo"), QString(),
                                        QStringLiteral("300 mm CONC @ 0.45%"), QStringLiteral("Q=0.035 m³/s")})
                QCOMPARE(FontManager::planLabelTextWidth(text), metrics.horizontalAdvance(text));
    }
};

MORNVALE_TEST(tst_FontManager);
#include "tst_FontManager.moc"
