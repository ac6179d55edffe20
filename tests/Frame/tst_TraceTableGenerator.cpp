// The trace-text table is generated from the guards: every guard gets the text of its own
// function, in source order, and a guard that is not a function's first statement stops the build.
#include "Support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Result
{
    int exitCode;
    QString table;
    QString errors;
};

// Writes the sources under src in a temporary folder and runs the generator script on it. The
// folder is deleted on return, so the table is read into the result before that.
Result generate(const QMap<QString, QByteArray> &files)
{
    QTemporaryDir dir;
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString path = dir.path() + "/src/" + it.key();
        // Keys such as "Data/Data_X.cpp" name a subfolder, which must exist before the file can be
        // opened for writing.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(it.value());
    }
    QProcess generator;
    generator.start("python3", {QStringLiteral(MORNVALE_TEST_SOURCE_DIR "/../tools/gen_trace_table.py"),
                                dir.path() + "/src", dir.path() + "/out.cpp"});
    generator.waitForFinished();
    QFile out(dir.path() + "/out.cpp");
    // If the generator wrote no file, the table is empty, and the exit code and the error text
    // tell why.
    const QByteArray table = out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
    return {generator.exitCode(), QString::fromUtf8(table),
            QString::fromUtf8(generator.readAllStandardError())};
}

} // namespace

class tst_TraceTableGenerator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textsAndOrder()
    {
        const Result result = generate({
            {"Zeta.cpp", "int Zeta::f()\n{\n    CALL_TRACE_GUARD();\n    return 1;\n}\n"},
            {"Alpha.h", "#pragma once\nnamespace N {\nclass Alpha\n{\npublic:\n"
                        "    int size() const { CALL_TRACE_GUARD(); return 0; }\n};\n}\n"},
            {"Data/Data_X.cpp", "// CALL_TRACE_GUARD(); in a comment is not a guard\n"
                                "Data_X::Data_X(int a)\n    : m_Pointer(CALL_TRACE_INIT(a)), m_B(0)\n{\n}\n"
                                "bool Data_X::operator!=(const Data_X &o) const\n{\n    CALL_TRACE_GUARD();\n"
                                "    return true;\n}\n"},
            {"General/Compare.cpp", "namespace Compare {\nbool Float::isEqualTo(double a)\n{\n"
                                    "    CALL_TRACE_GUARD();\n    return a;\n}\n}\n"},
            {"Commands/C.cpp",
             "template <typename T>\nT Maybe<T>::value() const\n{\n    CALL_TRACE_GUARD();\n}\n"},
        });
        QCOMPARE(result.exitCode, 0);
        const QStringList expected = {
            R"({"Alpha.h", 6, "Alpha.h (6): N::Alpha::size"},)",
            R"({"Zeta.cpp", 3, "Zeta.cpp (1): Zeta::f"},)",
            R"({"Commands/C.cpp", 4, "Commands/C.cpp (2): Maybe::value"},)",
            R"({"Data/Data_X.cpp", 3, "Data/Data_X.cpp (2): m_Pointer"},)",
            R"({"Data/Data_X.cpp", 8, "Data/Data_X.cpp (6): Data_X::operator!="},)",
            R"({"General/Compare.cpp", 4, "General/Compare.cpp (2): Compare::Float::isEqualTo"},)",
        };
        QStringList rows;
        // Only lines starting with a brace and a quote are table rows; the rest of the generated
        // source is not compared.
        for (const QString &line : result.table.split('\n'))
            if (line.trimmed().startsWith("{\""))
                rows.append(line.trimmed());
        QCOMPARE(rows, expected);
    }

    void misplacedMarkersAreRejected_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::newRow("not first") << QByteArray("void f()\n{\n    int x = 0;\n    CALL_TRACE_GUARD();\n}\n");
        QTest::newRow("nested block")
            << QByteArray("void f(bool b)\n{\n    if (b) {\n        CALL_TRACE_GUARD();\n    }\n}\n");
        QTest::newRow("lambda") << QByteArray("void f()\n{\n    auto g = [] { CALL_TRACE_GUARD(); };\n}\n");
        // CALL_TRACE_INIT is accepted only in the first initialiser, as in Data_X above. Here m_A
        // would be initialised before the trace begins.
        QTest::newRow("second initialiser") << QByteArray("X::X() : m_A(0), m_B(CALL_TRACE_INIT(1))\n{\n}\n");
    }

    void misplacedMarkersAreRejected()
    {
        QFETCH(QByteArray, source);
        const Result result = generate({{"F.cpp", source}});
        // A failing exit code is what stops the build, and the message must name the file so that
        // the misplaced guard can be found.
        QVERIFY(result.exitCode != 0);
        QVERIFY2(result.errors.contains("F.cpp:"), qPrintable(result.errors));
    }
};

MORNVALE_TEST(tst_TraceTableGenerator);
#include "tst_TraceTableGenerator.moc"
