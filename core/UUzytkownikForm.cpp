/*
 * Builds the user edit dialog on the register edit form and binds its fields to the user row. The
 * employee combo is filled through a function that other code installs with UstawListePracownikow.
 * The password button fills the row's pending password. SprawdzWlasne adds a database check that
 * the login is unique, and PrzepiszWlasne trims the login before it is stored.
 */
#include "core/UUzytkownikForm.h"
#include "core/UDataWspolne.h"
#include "core/UKontrolki.h"
#include "core/UOgolnyKontroler.h"
#include "core/UTekstHelper.h"
#include "core/UUzytkownikZmianaHaslaForm.h"

#include "platform/widgets/ParentOwned.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

TUzytkownikForm::TListaPracownikow &listaPracownikow()
{
    // A function-local static, so one installed function serves every dialog; left empty, it means
    // no employee register has set one.
    static TUzytkownikForm::TListaPracownikow f;
    return f;
}

// "Admin" in any letter case of a-z.
bool czyAdmin(const QString &ALogin)
{
    // Uses the same trim and a-z comparison as the list window's delete check, so both agree on
    // which login is Admin.
    return TTekstHelper::RowneBezWielkosciAZ(TTekstHelper::Przytnij(ALogin), QStringLiteral("Admin"));
}

} // namespace

void TUzytkownikForm::UstawListePracownikow(TListaPracownikow AFunkcja)
{
    listaPracownikow() = std::move(AFunkcja);
}

TUzytkownikForm::TUzytkownikForm(TDataManager *ABaza, const TUzytkownik *AUzytkownik, QWidget *parent)
    : TEdycjaRejestruForm(ABaza, AUzytkownik, parent)
{
    setWindowTitle(QStringLiteral("Użytkownik"));
    resize(440, 330);
    auto *zakladki = new QTabWidget(this);
    zakladki->setObjectName(QStringLiteral("PageControlGlowny"));
    auto *strona = new QWidget(zakladki);
    auto *f = new QFormLayout(strona);
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    btnUstawHaslo = new QPushButton(QStringLiteral("Ustaw Hasło"), strona);
    btnUstawHaslo->setObjectName(QStringLiteral("btnUstawHaslo"));
    btnUstawHaslo->setAutoDefault(false);
    auto edycja = [strona](const char *nazwa) {
        auto *e = new QLineEdit(strona);
        e->setObjectName(QString::fromLatin1(nazwa));
        return e;
    };
    EditLogin = edycja("EditLogin");
    EditImie = edycja("EditImie");
    EditNazwisko = edycja("EditNazwisko");
    EditEmail = edycja("EditEmail");
    ComboBoxPracownik = new QComboBox(strona);
    ComboBoxPracownik->setObjectName(QStringLiteral("ComboBoxPracownik"));
    CheckBoxAktywny = new QCheckBox(QStringLiteral("Aktywny"), strona);
    CheckBoxAktywny->setObjectName(QStringLiteral("CheckBoxAktywny"));
    f->addRow(QString(), btnUstawHaslo);
    f->addRow(QStringLiteral("Login"), EditLogin);
    f->addRow(QStringLiteral("Imie"), EditImie);
    f->addRow(QStringLiteral("Nazwisko"), EditNazwisko);
    f->addRow(QStringLiteral("Email"), EditEmail);
    // The long label stands above its list, so it squeezes no field beside it.
    auto *etykietaPracownika = new QLabel(QStringLiteral("Skojarzony pracownik z bazy pracowników"), strona);
    etykietaPracownika->setBuddy(ComboBoxPracownik);
    f->addRow(etykietaPracownika);
    f->addRow(ComboBoxPracownik);
    f->addRow(QString(), CheckBoxAktywny);
    zakladki->addTab(strona, QStringLiteral("Dane podstawowe"));
    Pola->addWidget(zakladki);

    // An explicit chain, so Tab runs from the password button through the fields to Zapisz and
    // then Wyjdź.
    setTabOrder(btnUstawHaslo, EditLogin);
    setTabOrder(EditLogin, EditImie);
    setTabOrder(EditImie, EditNazwisko);
    setTabOrder(EditNazwisko, EditEmail);
    setTabOrder(EditEmail, ComboBoxPracownik);
    setTabOrder(ComboBoxPracownik, CheckBoxAktywny);
    setTabOrder(CheckBoxAktywny, ButtonZapisz);
    setTabOrder(ButtonZapisz, ButtonWyjdz);
    connect(btnUstawHaslo, &QPushButton::clicked, this, &TUzytkownikForm::UstawHaslo);

    // An employee of another firm than the selected one is not listed: no item
    // is chosen, and the link stays as it is unless the user picks another.
    const int firma = IdFirmy();
    TListaTekstow pracownicy;
    if (listaPracownikow())
        pracownicy = listaPracownikow()(m_baza, firma);
    else
        pracownicy.Dodaj(TListaTekstow::NieWybrano, 0);
    WypelnijCombo(ComboBoxPracownik, pracownicy, false);

    using U = TUzytkownik;
    // The login takes up to 40 characters and carries KomunikatBrakLoginu as its message; the
    // other texts take up to 100.
    PolaRekordu.Tekst(EditLogin, &U::Login, 40, {KomunikatBrakLoginu})
        .Tekst(EditImie, &U::Imie, 100)
        .Tekst(EditNazwisko, &U::Nazwisko, 100)
        .Tekst(EditEmail, &U::Email, 100)
        .Wybor(ComboBoxPracownik, &U::PracownikId)
        .Znacznik(CheckBoxAktywny, &U::Aktywny);
    Wyswietl();
    // Runs after Wyswietl so the loaded login is known. An Admin login is shown but cannot be
    // edited, while a new user, whose login is empty, stays editable.
    EditLogin->setReadOnly(czyAdmin(m_rekord.Login));
    EditLogin->setFocus();
}

void TUzytkownikForm::UstawHaslo()
{
    // Cancelling leaves m_rekord.Haslo as it was, so a password set earlier in this dialog stays
    // pending.
    const ParentOwned<TUzytkownikZmianaHaslaForm> dialog(m_rekord, this);
    if (dialog->exec() == QDialog::Accepted)
        m_rekord.Haslo = dialog->NoweHaslo();
}

void TUzytkownikForm::SprawdzWlasne(TKomunikaty &k)
{
    // The trimmed login is what PrzepiszWlasne stores, so it is also what the check compares.
    const QString login = TTekstHelper::Przytnij(EditLogin->text());
    if (login.isEmpty())
        return; // said by the table's check
    TFiltrUnikalnyRekord filtr;
    filtr.Tabela = QStringLiteral("UZYTKOWNIK");
    filtr.NazwaPolaId = QStringLiteral("UZ_ID");
    // The edited row's key goes in with the trimmed login; for a new user that key is 0. Any count
    // above zero reports KomunikatDuplikat.
    filtr.WartoscPolaId = QString::number(m_rekord.Id);
    filtr.NazwaPola1 = QStringLiteral("UZ_LOGIN");
    filtr.WartoscPola1 = login;
    if (TOgolnyKontroler().SprawdzUnikalnyRekord(m_baza, &filtr) > 0)
        k.Blad(KomunikatDuplikat);
}

void TUzytkownikForm::PrzepiszWlasne(TUzytkownik &u)
{
    // Applied to the row, not to the edit box, so the trimmed form is what gets written even when
    // blanks were typed around it.
    u.Login = TTekstHelper::Przytnij(u.Login);
}
