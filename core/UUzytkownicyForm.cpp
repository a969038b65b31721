/*
 * The users list window, built on the generic register list. It sets the picker mode, supplies the
 * quick-filter columns and opens either as a child of the main window or as a modal picker. It
 * refuses to delete the Admin login.
 */
#include "core/UUzytkownicyForm.h"
#include "core/UMainForm.h"
#include "core/UOknaKomunikaty.h"
#include "core/UTekstHelper.h"
#include "core/UUstawieniaForm.h"
#include "core/UUstawieniaKontroler.h"
#include "core/UUzytkownikForm.h"

#include "platform/db/Query.h"
#include "platform/grid/DataGrid.h"

#include <QComboBox>
#include <QPushButton>

QPointer<QWidget> UzytkownicyForm;

TUzytkownicyForm::TUzytkownicyForm(TDataManager *ABaza, int ATrybUzyj, QWidget *parent)
    : TListaRejestruForm(ABaza, parent)
{
    setWindowTitle(QStringLiteral("Użytkownicy"));
    resize(700, 450);
    UstawTrybWyboru(ATrybUzyj != 0);
    UstawInterfejs();
}

QList<QPair<QString, QString>> TUzytkownicyForm::KolumnySzybkiegoFiltru() const
{
    return {{QStringLiteral("Login"), QStringLiteral("uz_login")},
            {QStringLiteral("Nazwisko"), QStringLiteral("uz_nazwisko")},
            {QStringLiteral("Imie"), QStringLiteral("uz_imie")}};
}

// Both arguments are ignored: the window is built with mode 0 and handed to MainForm->DodajOkno.
TUzytkownicyForm *TUzytkownicyForm::Pokaz(QWidget *, int)
{
    auto *okno = new TUzytkownicyForm(MainForm->Baza());
    MainForm->DodajOkno(okno);
    return okno;
}

int TUzytkownicyForm::Pokaz(TUzytkownik &AObiekt, int ATrybUzyj)
{
    TUzytkownicyForm okno(MainForm->Baza(), ATrybUzyj, MainForm);
    return okno.Wybierz(AObiekt);
}

bool TUzytkownicyForm::MoznaUsunac(int AKlucz)
{
    // Looks the key up among the rows the list has loaded; a key not among them (wiersz -1) is let
    // through. The login is trimmed and compared for a-z without case, so " admin " is refused
    // too.
    const fbdb::Dataset &d = Kwerenda().data();
    const int wiersz = d.locate(d.field(u"uz_id"), AKlucz);
    if (wiersz >= 0 && TTekstHelper::RowneBezWielkosciAZ(TTekstHelper::Przytnij(d.asString(wiersz, u"uz_login")),
                                                         QStringLiteral("Admin"))) {
        TKomunikat::Blad(this, QStringLiteral("Uwaga !!!"), KomunikatAdmin);
        return false;
    }
    return true;
}
