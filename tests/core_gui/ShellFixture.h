#pragma once

#include "core/UAppHelper.h"
#include "core/UDataWspolne.h"
#include "core/UGlobalnyHelper.h"
#include "core/UOknaKomunikaty.h"
#include "tests/fixtures/CoreDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace trs::test {

// A data folder of its own holding a new database (upgraded, with its seed
// rows), the shared state of a run, and message boxes answered by the test.
class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("TRASOMAT_COMMON_APPDATA", newTempDir(QStringLiteral("appdata")).toUtf8());
        TAppHelper::UtworzKatalogiDanych();
        ASSERT_TRUE(QFile::copy(upgradedTemplate().templatePath(), TAppHelper::DajSciezkeBazyDanych()));
        QFile(TAppHelper::DajSciezkeBazyDanych()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        TGlobalnyHelper::WriteAllIniFilePath(TAppHelper::DajSciezkeUstawienSql(), QStringLiteral("Konfiguracja"),
                                             QStringLiteral("pierwsze"), QStringLiteral("0"));
        DataWspolne = &dane;
        TKomunikat::UstawOdpowiadacza([this](TKomunikat::Rodzaj, const QString &tytul, const QString &tekst) {
            komunikaty << tekst;
            tytuly << tytul;
            return odpowiedz;
        });
    }
    void TearDown() override
    {
        TKomunikat::UstawOdpowiadacza({});
        DataWspolne = nullptr;
    }

    // Runs `krok` once the next modal dialog is up (for code that calls exec()).
    // A dialog still open after `krok` is closed with Rejected, so a step that
    // went wrong fails its test instead of leaving it waiting for ever.
    static void gdyOknoModalne(std::function<void(QWidget *)> krok)
    {
        auto *licznik = new QTimer;
        licznik->setInterval(10);
        QObject::connect(licznik, &QTimer::timeout, [licznik, krok] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                licznik->stop();
                licznik->deleteLater();
                krok(w);
                if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                    d->reject();
            }
        });
        licznik->start();
    }

    TDataWspolne dane;
    QStringList komunikaty;
    QStringList tytuly;
    bool odpowiedz = true; // the answer to questions
};

} // namespace trs::test
