#include "app/UZakonczenieNaSygnal.h"
#include "core/UAppHelper.h"
#include "core/UDataManager.h"
#include "core/UDataWspolne.h"
#include "core/UGlobalnyHelper.h"
#include "core/UMainForm.h"
#include "core/UOknaAplikacja.h"
#include "core/UOknaKomunikaty.h"
#include "core/UOknaRejestrow.h"
#include "core/UOknoStartowe.h"
#include "core/UUstawieniaSql.h"
#include "documents/UOknaDokumentow.h"
#include "mileage/UOknaKilometrowki.h"

#include "platform/db/FbApi.h"
#include "platform/widgets/VisualStyles.h"

#include <QDebug>
#include <QMessageBox>
#include <QScreen>
#include <csignal>

namespace {

// The look named in ust_trasomat.ini; an unknown name is reported once and the
// look in force stays; an unreadable file gives the default look.
void ustawStyl()
{
    QString nazwa;
    try {
        nazwa = TGlobalnyHelper::ReadAllIniFilePath(TAppHelper::DajSciezkeUstawien(), QStringLiteral("formatki"),
                                                    QStringLiteral("styl"), VisualStyles::DefaultName);
    } catch (const std::exception &) {
        nazwa = VisualStyles::DefaultName;
    }
    if (!VisualStyles::apply(nazwa)) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Trasomat"), VisualStyles::notFoundText(nazwa), QMessageBox::Close);
        box.exec();
    }
}

} // namespace

int main(int argc, char **argv)
{
    // SIGTERM and SIGINT end the program in its own order from its first moment.
    TZakonczenieNaSygnal::PrzechwytujSygnaly();
    // A write beyond the file-size limit (ulimit -f) fails with EFBIG, which
    // the program tells, instead of ending it without a word.
    ::signal(SIGXFSZ, SIG_IGN);
    TAplikacja app(argc, argv);
    TZakonczenieNaSygnal zakonczenie;
    TAplikacja::setApplicationName(QStringLiteral("Trasomat 2018"));
    TAplikacja::setApplicationVersion(TGlobalnyHelper::GetAppVersionStr());
    app.ZaladujTlumaczenia();
    // The data folder holds the settings files from the first start on; its
    // data/ folder comes with the database the first start makes.
    if (const TAppHelper::TBladKatalogu blad = TAppHelper::UtworzKatalogiStacji(); blad.Blad != 0)
        qWarning().noquote() << TAppHelper::OpisBleduKatalogu(blad);
    if (const QString powod = TUstawieniaSql::ZabezpieczPlik(); !powod.isEmpty())
        qWarning().noquote() << powod;
    ustawStyl();
    // From here on the user sees that the program works, until its first
    // window, and again while the database is made or upgraded.
    TOknoStartowe oknoStartowe;
    oknoStartowe.Pokaz(TOknoStartowe::TekstUruchamiania);
    TDataManager::UstawPokazPracy([&oknoStartowe](const QString &tekst) {
        if (tekst.isEmpty())
            oknoStartowe.Ukryj();
        else
            oknoStartowe.Pokaz(tekst);
    });

    TDataManager::UstawPowiadomienie([](const QString &tekst) { TKomunikat::Informacja(nullptr, tekst); });
    TDataWspolne dane;
    DataWspolne = &dane;
    int wynik = 0;
    {
        TMainForm okno;
        zakonczenie.UstawOknoGlowne(&okno);
        TOknaRejestrow::Podlacz(okno);
        TOknaKilometrowki::Podlacz(okno);
        TOknaDokumentow::Podlacz(okno);
        bool zalogowano = false;
        try {
            zalogowano = okno.Uruchom();
        } catch (const std::exception &e) {
            // A start that failed ends with status 1, told apart from a
            // cancelled login and an end by a signal (0).
            TAplikacja::PokazBlad(QString::fromUtf8(e.what()));
            wynik = 1;
        }
        // A signal during the start cancels the login as it ends any dialog;
        // one that came while the login waited on the database ends the
        // program here, before its main window runs.
        if (zalogowano && !zakonczenie.Konczy()) {
            // The window starts filling the screen, also where no window manager maximises it.
            if (QScreen *ekran = QGuiApplication::primaryScreen())
                okno.setGeometry(ekran->availableGeometry());
            okno.showMaximized();
            wynik = TAplikacja::exec();
        }
    }
    DataWspolne = nullptr;
    TDataManager::UstawPokazPracy({});
    // The engine ends here, after the windows and their connections and
    // before the exit handlers of its own libraries run.
    fbdb::FbApi::shutdownAll();
    return wynik;
}
