// The print dialog: its two set-ups, the report each key runs into the
// preview or to the printer, and a run that fails while the dialog stays.
#include "tests/documents_gui/DokumentyOknaFixture.h"
#include "tests/fixtures/Pdf.h"
#include "tests/fixtures/PdfFiles.h"

#include "core/UAppHelper.h"
#include "documents/UDrukujForm.h"
#include "documents/URaportyHelper.h"

#include "platform/report/ReportPreviewDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>

namespace trs::test {
namespace {

class DrukujFormTest : public DokumentyOkna
{
protected:
    void SetUp() override
    {
        DokumentyOkna::SetUp();
        if (HasFatalFailure())
            return;
        const int kierowca = pracownik(QStringLiteral("Łukasz"), QStringLiteral("Żółkiewski"));
        const int samochod = pojazd(QStringLiteral("KR 4711"), 10000, kierowca);
        for (int i = 0; i < 3; ++i)
            wpis(samochod, kierowca, QDate(2018, 4, 3 + i), 10000 + 100 * i, 10050 + 100 * i);
        rachunek(samochod, QDate(2018, 4, 9), QStringLiteral("FV/9"));
        naglowek.Firma = DataWspolne->Firma();
        naglowek.Pojazd.Id = samochod;
        naglowek.Pojazd.NrRejestracyjny = QStringLiteral("KR 4711");
        naglowek.Okres.Id = okres(2018, 4);
        naglowek.Okres.Nazwa = QStringLiteral("Kwiecień 2018");
        forma = std::make_unique<TDrukujForm>(baza(), okno.get());
        forma->UstawZestawienieNaglowek(&naglowek);
    }
    void TearDown() override
    {
        forma.reset();
        DokumentyOkna::TearDown();
    }

    // Presses the key in the report list and returns the title of the
    // preview it opened, with its page count; the preview is closed.
    QString podglad(Qt::Key klawisz = Qt::Key_F8, int *strony = nullptr)
    {
        QString tytul;
        gdyDialog<ReportPreviewDialog>([&](ReportPreviewDialog *d) {
            tytul = d->windowTitle();
            if (strony) {
                auto *p = d->findChild<QPrintPreviewWidget *>();
                p->updatePreview();
                *strony = p->pageCount();
            }
            d->reject();
        });
        QTest::keyClick(forma->ListBoxRaport, klawisz);
        return tytul;
    }

    TZestawienieNaglowek naglowek;
    std::unique_ptr<TDrukujForm> forma;
};

TEST_F(DrukujFormTest, TheTwoSetUpsOfferTheirReports)
{
    EXPECT_EQ(forma->size(), QSize(696, 299));
    EXPECT_EQ(forma->ButtonDrukuj->text(), QStringLiteral("Drukuj [F9]"));
    EXPECT_EQ(forma->ButtonPodglad->text(), QStringLiteral("Podgląd [F8]"));
    EXPECT_EQ(forma->ButtonWyjdz->text(), QStringLiteral("Anuluj"));

    forma->SetRaportKilometrowka();
    EXPECT_EQ(forma->windowTitle(), QStringLiteral("Raport Kilometrówka"));
    EXPECT_EQ(forma->RodzajRaportu(), 0);
    ASSERT_EQ(forma->ListBoxRaport->count(), 1);
    EXPECT_EQ(forma->ListBoxRaport->item(0)->text(), QStringLiteral("Raport kilometrówka"));
    EXPECT_EQ(forma->ListBoxRaport->currentRow(), 0);

    forma->SetRaportEwidencjaPit();
    EXPECT_EQ(forma->windowTitle(), QStringLiteral("Raport ewidencja PIT"));
    EXPECT_EQ(forma->RodzajRaportu(), 1);
    ASSERT_EQ(forma->ListBoxRaport->count(), 2);
    EXPECT_EQ(forma->ListBoxRaport->item(0)->text(), QStringLiteral("Ewidencja przebiegu pojazdu"));
    EXPECT_EQ(forma->ListBoxRaport->item(1)->text(), QStringLiteral("Zestawienie wydatków"));
    EXPECT_EQ(forma->ListBoxRaport->currentRow(), 0);
}

// F8 and "Podgląd [F8]" preview the report of the kind and the item, as
// often as the user likes; Esc closes the dialog.
TEST_F(DrukujFormTest, PreviewShowsTheChosenReport)
{
    forma->SetRaportKilometrowka();
    forma->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(forma.get()));
    int strony = 0;
    EXPECT_EQ(podglad(Qt::Key_F8, &strony), QStringLiteral("Raport kilometrówka"));
    EXPECT_EQ(strony, 1);

    forma->SetRaportEwidencjaPit();
    EXPECT_EQ(podglad(), QStringLiteral("Ewidencja przebiegu pojazdu"));
    forma->ListBoxRaport->setCurrentRow(1);
    EXPECT_EQ(podglad(), QStringLiteral("Zestawienie wydatków"));
    QString tytul;
    gdyDialog<ReportPreviewDialog>([&](ReportPreviewDialog *d) {
        tytul = d->windowTitle();
        d->reject();
    });
    QTest::mouseClick(forma->ButtonPodglad, Qt::LeftButton);
    EXPECT_EQ(tytul, QStringLiteral("Zestawienie wydatków"));
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'\n').toStdString();

    QTest::keyClick(forma->ListBoxRaport, Qt::Key_Escape);
    EXPECT_FALSE(forma->isVisible());
    EXPECT_EQ(forma->result(), QDialog::Rejected);
}

// F9 asks for the printer and prints there: here a PDF file. Printing to a
// file proposes the report's name in the user's documents folder, and once
// the user printed into another folder, in that one.
TEST_F(DrukujFormTest, PrintGoesToThePrinterChosen)
{
    const OwnDocumentsFolder dokumenty;
    forma->SetRaportKilometrowka();
    forma->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(forma.get()));
    const QString katalog = newTempDir(QStringLiteral("druk"));
    const QString pdf = QDir(katalog).filePath(QStringLiteral("raport.pdf"));
    // The file the print dialog proposes, as its field shows it, before the step prints there.
    const auto drukuj = [&](const QString &plik) {
        QString proponowany = QStringLiteral("(no print dialog)");
        gdyDialog<QPrintDialog>([&](QPrintDialog *d) {
            QLineEdit *pole = printToFileField(d);
            ASSERT_NE(pole, nullptr);
            proponowany = pole->text();
            if (plik.isEmpty())
                return;
            pole->setText(plik);
            d->accept();
        });
        QTest::keyClick(forma->ListBoxRaport, Qt::Key_F9);
        return proponowany;
    };
    EXPECT_EQ(drukuj(pdf), QDir(dokumenty.folder).filePath(QStringLiteral("Raport kilometrówka.pdf")));
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'\n').toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString tekst = trs::test::pdfText(pdf);
    EXPECT_TRUE(tekst.contains(QStringLiteral("Za okres: Kwiecień 2018"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Żółkiewski"))) << tekst.toStdString();

    EXPECT_EQ(drukuj(QString()), QDir(katalog).filePath(QStringLiteral("Raport kilometrówka.pdf")));
}

// F9's printing to a file asks before it prints over one, about the file it
// writes: Qt's print dialog writes a name typed without a folder into the
// home folder, and the question names that file. "No" leaves the file as it
// was. Where only the working folder holds a file of that name, nothing is
// asked, the report is printed into the home folder, and that file is never
// touched.
TEST_F(DrukujFormTest, PrintingToAFileAsksAboutTheFileItWrites)
{
    const OwnDocumentsFolder dokumenty;
    const QString dom = newTempDir(QStringLiteral("dom"));
    const QString biezacy = newTempDir(QStringLiteral("biezacy"));
    struct Przywroc
    {
        QByteArray dom = qgetenv("HOME");
        QString biezacy = QDir::currentPath();
        ~Przywroc()
        {
            qputenv("HOME", dom);
            QDir::setCurrent(biezacy);
        }
    } przywroc;
    qputenv("HOME", dom.toUtf8());
    ASSERT_TRUE(QDir::setCurrent(biezacy));
    forma->SetRaportKilometrowka();
    forma->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(forma.get()));
    for (const bool wDomu : {true, false}) {
        SCOPED_TRACE(wDomu ? "the file written there" : "only the working folder's file there");
        // The file the report is written to, and the file of the name as typed in the working folder.
        const QString pdf = dom + QStringLiteral("/wydruk.pdf");
        const QString wpisany = biezacy + QStringLiteral("/wydruk.pdf");
        QFile stary(wDomu ? pdf : wpisany);
        ASSERT_TRUE(stary.open(QIODevice::WriteOnly));
        stary.write("stary");
        stary.close();
        // Every question the print dialog asks, answered "No".
        QStringList pytania;
        const ObserwatorDialogow pytanie(
            [](QDialog *d) { return qobject_cast<QMessageBox *>(d) != nullptr; },
            [&](QDialog *d) {
                auto *m = static_cast<QMessageBox *>(d);
                pytania << m->text();
                m->button(QMessageBox::No)->click();
            },
            ObserwatorDialogow::Tryb::Kazdy);
        gdyDialog<QPrintDialog>([&](QPrintDialog *d) {
            QLineEdit *pole = printToFileField(d);
            ASSERT_NE(pole, nullptr);
            pole->setText(QStringLiteral("wydruk.pdf"));
            for (QDialogButtonBox *przyciski : d->findChildren<QDialogButtonBox *>())
                if (przyciski->window() == d)
                    przyciski->button(QDialogButtonBox::Ok)->click();
        });
        QTest::keyClick(forma->ListBoxRaport, Qt::Key_F9);
        const QString zadane = pytania.join(u'|');
        EXPECT_EQ(pytania.size(), wDomu ? 1 : 0) << "asked: " << zadane.toStdString();
        if (wDomu) {
            EXPECT_TRUE(zadane.contains(pdf)) << "asked: " << zadane.toStdString();
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("stary"));
            ASSERT_TRUE(QFile::remove(pdf));
        } else {
            EXPECT_TRUE(trs::test::pdfText(pdf).contains(QStringLiteral("Żółkiewski")));
            QFile f(wpisany);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("stary"));
        }
        EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'\n').toStdString();
    }
}

// A template without one of its memos, or a closed connection: the run says
// "Wystąpił błąd", shows and prints nothing, and the dialog stays.
TEST_F(DrukujFormTest, AFailedRunSaysSoAndTheDialogStays)
{
    // The program's templates, the expense statement's without one of its memos.
    const QString katalog = newTempDir(QStringLiteral("szablony")) + u'/';
    for (const QString &nazwa : {TRaportyHelper::SzablonVatKilometrowka, TRaportyHelper::SzablonPitKilometrowka,
                                 TRaportyHelper::SzablonPitZestawienieWydatkow}) {
        QFile oryginal(TAppHelper::DajSciezkeRaportow(nazwa));
        ASSERT_TRUE(oryginal.open(QIODevice::ReadOnly));
        const QString tresc = QString::fromUtf8(oryginal.readAll())
                                  .replace(QStringLiteral("\"MemoSumaKwotaZaliczona\""), QStringLiteral("\"MemoX\""));
        QFile kopia(katalog + nazwa);
        ASSERT_TRUE(kopia.open(QIODevice::WriteOnly));
        kopia.write(tresc.toUtf8());
    }
    forma->KatalogSzablonow = katalog;
    forma->SetRaportEwidencjaPit();
    forma->ListBoxRaport->setCurrentRow(1);
    forma->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(forma.get()));

    bool podgladPokazany = false;
    gdyDialog<ReportPreviewDialog>([&](ReportPreviewDialog *d) {
        podgladPokazany = true;
        d->reject();
    });
    QTest::keyClick(forma->ListBoxRaport, Qt::Key_F8);
    EXPECT_EQ(komunikaty, QStringList{TDrukujForm::BladRaportu});
    EXPECT_TRUE(forma->isVisible());

    // The other report of the kind still runs.
    komunikaty.clear();
    forma->ListBoxRaport->setCurrentRow(0);
    QTest::keyClick(forma->ListBoxRaport, Qt::Key_F8);
    EXPECT_TRUE(podgladPokazany);
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join(u'\n').toStdString();

    c().close();
    QTest::keyClick(forma->ListBoxRaport, Qt::Key_F8);
    EXPECT_EQ(komunikaty, QStringList{TDrukujForm::BladRaportu});
    EXPECT_TRUE(forma->isVisible());
}

} // namespace
} // namespace trs::test
