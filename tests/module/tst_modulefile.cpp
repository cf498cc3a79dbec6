// A module's file held to its own headers before it is loaded.
#include "ModuleFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class ModuleFileTest : public QObject
{
    Q_OBJECT

private slots:
    void aWholeModulePasses()
    {
        const auto problem = moduleFileProblem(ORLEND_TEST_MODULE);
        QVERIFY2(!problem, problem ? problem->c_str() : "");
    }

    // Cut short anywhere, as a full disk leaves it during an upgrade.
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

QTEST_GUILESS_MAIN(ModuleFileTest)
#include "tst_modulefile.moc"
