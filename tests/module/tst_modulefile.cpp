// A module's file held to its own headers before it is loaded.
#include "ModuleFile.h"
#include "TestSuite.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <utility>

namespace {

// Where a 64-bit ELF file's dynamic segment lies: file offset and size.
std::pair<qsizetype, qsizetype> dynamicSegment(const QByteArray& elf)
{
    const auto read64 = [&](qsizetype at) {
        quint64 value = 0;
        std::memcpy(&value, elf.constData() + at, sizeof value);
        return static_cast<qsizetype>(value);
    };
    const auto read16 = [&](qsizetype at) {
        quint16 value = 0;
        std::memcpy(&value, elf.constData() + at, sizeof value);
        return static_cast<qsizetype>(value);
    };
    const qsizetype table = read64(32);
    for (qsizetype i = 0; i < read16(56); ++i) {
        const qsizetype header = table + i * read16(54);
        if (read16(header) == 2 /* PT_DYNAMIC */) {
            return {read64(header + 8), read64(header + 32)};
        }
    }
    return {0, 0};
}

// Where the dynamic entry with the given tag lies in the file.
qsizetype dynamicEntry(const QByteArray& elf, qint64 tag)
{
    const auto [offset, size] = dynamicSegment(elf);
    for (qsizetype at = offset; at + 16 <= offset + size; at += 16) {
        qint64 found = 0;
        std::memcpy(&found, elf.constData() + at, sizeof found);
        if (found == tag) {
            return at;
        }
    }
    return 0;
}

} // namespace

class ModuleFileTest : public QObject
{
    Q_OBJECT

private slots:
    void aWholeModulePasses()
    {
        const auto problem = moduleFileProblem(ORLEND_TEST_MODULE);
        QVERIFY2(!problem, problem ? problem->c_str() : "");
    }

    // Cut short anywhere, as a full disk leaves it during an upgrade, or
    // spoilt where the loader reads first.
    void aModuleCutShortIsRefusedBeforeItIsLoaded_data()
    {
        QFile module(QStringLiteral(ORLEND_TEST_MODULE));
        QVERIFY(module.open(QIODevice::ReadOnly));
        const QByteArray whole = module.readAll();
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("said");
        QTest::newRow("empty") << QByteArray() << "no ELF header";
        QTest::newRow("the header alone") << whole.left(64) << "cut short";
        QTest::newRow("20,000 bytes") << whole.left(20000) << "cut short";
        QTest::newRow("all but its last byte") << whole.chopped(1) << "cut short";
        QTest::newRow("text") << QByteArray("#!/bin/sh\necho hello\n") << "no ELF header";
        QByteArray otherClass = whole;
        otherClass[4] = otherClass[4] == 2 ? 1 : 2; // EI_CLASS: 32 and 64 bits swapped
        QTest::newRow("another kind of machine") << otherClass << "another kind of machine";
        QByteArray hugeTable = whole;
        for (int i = 0; i < 8; ++i) {
            hugeTable[32 + i] = '\xff'; // e_phoff of a 64-bit header: past any file
        }
        QTest::newRow("a segment table past the end") << hugeTable << "cut short";

        // Its dynamic section overwritten, as bit rot or a bad copy leaves it.
        const qsizetype dynamic = dynamicSegment(whole).first;
        const qsizetype dynamicSize = dynamicSegment(whole).second;
        QVERIFY(dynamic > 0 && dynamicSize > 0);
        for (const auto& [name, fill] : {std::pair{"dynamic section of 0xff bytes", '\xff'},
                                         {"dynamic section of zeros", '\0'},
                                         {"dynamic section of text", 'A'}}) {
            QByteArray spoilt = whole;
            spoilt.replace(dynamic, dynamicSize, QByteArray(dynamicSize, fill));
            QTest::newRow(name) << spoilt << "dynamic section";
        }
        QByteArray farAway = whole;
        // The string table's address, far outside the module.
        const qsizetype strtab = dynamicEntry(whole, 5 /* DT_STRTAB */);
        QVERIFY(strtab > 0);
        for (int i = 0; i < 8; ++i) {
            farAway[strtab + 8 + i] = '\x7f';
        }
        QTest::newRow("an entry pointing outside") << farAway << "points outside";
    }

    void aModuleCutShortIsRefusedBeforeItIsLoaded()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, said);
        QTemporaryDir directory;
        QFile copy(directory.filePath(QStringLiteral("orlend-remote.so")));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(content);
        copy.close();
        const auto problem = moduleFileProblem(copy.fileName().toStdString());
        QVERIFY(problem);
        QVERIFY2(QString::fromStdString(*problem).contains(said), problem->c_str());
    }

    void whatIsNoFileIsRefused()
    {
        QTemporaryDir directory;
        QVERIFY(moduleFileProblem(directory.path().toStdString())->ends_with("not a regular file"));
        QVERIFY(moduleFileProblem(directory.filePath("none").toStdString()));
    }
};

ORLEND_TEST_GUILESS_MAIN(ModuleFileTest)
#include "tst_modulefile.moc"
