#include "core/UUzytkownikForm.h"
#include "core/UAppHelper.h"
#include "core/UDataWspolne.h"
#include "core/UOgolnyKontroler.h"
#include "core/UTekstHelper.h"
#include "core/UUzytkownikZmianaHaslaForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

TUzytkownikForm::TListaPracownikow &listaPracownikow()
{
    static TUzytkownikForm::TListaPracownikow f;
    return f;
}

// "Admin" in any letter case of a-z.
bool czyAdmin(const QString &ALogin)
{
    return TTekstHelper::RowneBezWielkosciAZ(TTekstHelper::Przytnij(ALogin), QStringLiteral("Admin"));
}

} // namespace

void TUzytkownikForm::UstawListePracownikow(TListaPracownikow AFunkcja)
{
    listaPracownikow() = std::move(AFunkcja);
}

TUzytkownikForm::TUzytkownikForm(TDataManager *ABaza, const TUzytkownik *AUzytkownik, QWidget *parent)
    : TEdycjaForm(parent), m_baza(ABaza), m_uzytkownik(AUzytkownik ? *AUzytkownik : TUzytkownik())
{
    setWindowTitle(QStringLiteral("Użytkownik"));
    resize(440, 330);
    auto *zakladki = new QTabWidget(this);
    zakladki->setObjectName(QStringLiteral("PageControlGlowny"));
    auto *strona = new QWidget(zakladki);
    auto *f = new QFormLayout(strona);
    btnUstawHaslo = new QPushButton(QStringLiteral("Ustaw Hasło"), strona);
    btnUstawHaslo->setObjectName(QStringLiteral("btnUstawHaslo"));
    btnUstawHaslo->setAutoDefault(false);
    auto edycja = [strona](const char *nazwa, int dlugosc) {
        auto *e = new QLineEdit(strona);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->setMaxLength(dlugosc); // the column's length
        return e;
    };
    EditLogin = edycja("EditLogin", 40);
    EditImie = edycja("EditImie", 100);
    EditNazwisko = edycja("EditNazwisko", 100);
    EditEmail = edycja("EditEmail", 100);
    ComboBoxPracownik = new QComboBox(strona);
    ComboBoxPracownik->setObjectName(QStringLiteral("ComboBoxPracownik"));
    CheckBoxAktywny = new QCheckBox(QStringLiteral("Aktywny"), strona);
    CheckBoxAktywny->setObjectName(QStringLiteral("CheckBoxAktywny"));
    f->addRow(QString(), btnUstawHaslo);
    f->addRow(QStringLiteral("Login"), EditLogin);
    f->addRow(QStringLiteral("Imie"), EditImie);
    f->addRow(QStringLiteral("Nazwisko"), EditNazwisko);
    f->addRow(QStringLiteral("Email"), EditEmail);
    f->addRow(QStringLiteral("Skojarzony pracownik z bazy pracowników"), ComboBoxPracownik);
    f->addRow(QString(), CheckBoxAktywny);
    zakladki->addTab(strona, QStringLiteral("Dane podstawowe"));
    Pola->addWidget(zakladki);

    setTabOrder(btnUstawHaslo, EditLogin);
    setTabOrder(EditLogin, EditImie);
    setTabOrder(EditImie, EditNazwisko);
    setTabOrder(EditNazwisko, EditEmail);
    setTabOrder(EditEmail, ComboBoxPracownik);
    setTabOrder(ComboBoxPracownik, CheckBoxAktywny);
    setTabOrder(CheckBoxAktywny, ButtonZapisz);
    setTabOrder(ButtonZapisz, ButtonWyjdz);
    connect(btnUstawHaslo, &QPushButton::clicked, this, &TUzytkownikForm::UstawHaslo);

    WyswietlUzytkownika();
}

void TUzytkownikForm::WyswietlUzytkownika()
{
    const int firma = DataWspolne ? DataWspolne->Firma().Id : 0;
    TListaTekstow pracownicy;
    if (listaPracownikow())
        pracownicy = listaPracownikow()(m_baza, firma);
    else
        pracownicy.Dodaj(TListaTekstow::NieWybrano, 0);
    for (const TElementListy &e : pracownicy)
        ComboBoxPracownik->addItem(e.Tekst, e.Id);

    EditLogin->setText(m_uzytkownik.Login);
    EditImie->setText(m_uzytkownik.Imie);
    EditNazwisko->setText(m_uzytkownik.Nazwisko);
    EditEmail->setText(m_uzytkownik.Email);
    CheckBoxAktywny->setChecked(m_uzytkownik.Aktywny != 0);
    // An employee of another firm than the selected one is not listed: no item
    // is chosen, and the link stays as it is unless the user picks another.
    ComboBoxPracownik->setCurrentIndex(
        TAppHelper::UstawIndexComboBoxId(pracownicy, m_uzytkownik.PracownikId < 1 ? 0 : m_uzytkownik.PracownikId));
    EditLogin->setReadOnly(czyAdmin(m_uzytkownik.Login));
    EditLogin->setFocus();
}

void TUzytkownikForm::UstawHaslo()
{
    TUzytkownikZmianaHaslaForm dialog(m_uzytkownik, this);
    if (dialog.exec() == QDialog::Accepted)
        m_uzytkownik.Haslo = dialog.NoweHaslo();
}

void TUzytkownikForm::SprawdzDane(TKomunikaty &k)
{
    const QString login = TTekstHelper::Przytnij(EditLogin->text());
    if (login.isEmpty()) {
        k.Blad(KomunikatBrakLoginu);
        return;
    }
    TFiltrUnikalnyRekord filtr;
    filtr.Tabela = QStringLiteral("UZYTKOWNIK");
    filtr.NazwaPolaId = QStringLiteral("UZ_ID");
    filtr.WartoscPolaId = QString::number(m_uzytkownik.Id);
    filtr.NazwaPola1 = QStringLiteral("UZ_LOGIN");
    filtr.WartoscPola1 = login;
    if (TOgolnyKontroler().SprawdzUnikalnyRekord(m_baza, &filtr) > 0)
        k.Blad(KomunikatDuplikat);
}

void TUzytkownikForm::Zapisz()
{
    TUzytkownik u = m_uzytkownik;
    u.Aktywny = CheckBoxAktywny->isChecked() ? 1 : 0;
    u.Imie = EditImie->text();
    u.Nazwisko = EditNazwisko->text();
    u.Login = TTekstHelper::Przytnij(EditLogin->text());
    u.Email = EditEmail->text();
    if (ComboBoxPracownik->currentIndex() >= 0)
        u.PracownikId = ComboBoxPracownik->currentData().toInt();
    if (u.Id != 0)
        m_kontroler.Aktualizuj(m_baza, &u);
    else
        m_kontroler.Dodaj(m_baza, &u);
    m_uzytkownik = u;
}
