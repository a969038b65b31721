#pragma once

#include "core/UBlad.h"
#include "core/UDataManager.h"
#include "core/UDataWspolne.h"
#include "core/UOknaKomunikaty.h"
#include "core/UOknaRejestru.h"
#include "core/UPolaEdycji.h"

#include "platform/db/Query.h"
#include "platform/widgets/ParentOwned.h"

#include <QDateTime>
#include <memory>
#include <stdexcept>
#include <type_traits>

// The edit dialog of a register K (a controller of TKontrolerRejestru's
// shape): its controls are described once in PolaRekordu; saving copies them into
// the record, gives a record of a firm the working firm and the stamps the
// table has, and adds or updates it. A register's dialog builds its
// controls, fills PolaRekordu, and calls Wyswietl() at the end of its constructor.
template<class K>
class TEdycjaRejestruForm : public TEdycjaForm
{
public:
    using R = typename K::Rekord;

    // ARekord: the record to edit; none adds a new one.
    TEdycjaRejestruForm(TDataManager *ABaza, const R *ARekord, QWidget *parent)
        : TEdycjaForm(parent), m_baza(ABaza), m_rekord(ARekord ? *ARekord : R())
    {
    }

    // The record as it was last saved (with its new key after an insert).
    const R &Rekord() const { return m_rekord; }

protected:
    // Shows the record in the controls.
    void Wyswietl() { PolaRekordu.Wyswietl(m_rekord); }

    // Checks of the dialog beyond those of its table.
    virtual void SprawdzWlasne(TKomunikaty &) {}
    // What the table cannot copy; called after it, before the stamps.
    virtual void PrzepiszWlasne(R &) {}
    // Stores the record: Dodaj for a new one, else Aktualizuj. A register
    // whose save writes more than its row does it in its controller here.
    virtual void ZapiszRekord(R &ARekord)
    {
        if (ARekord.*opis().Id != 0)
            m_kontroler.Aktualizuj(m_baza, &ARekord);
        else if (m_kontroler.Dodaj(m_baza, &ARekord) <= 0)
            throw TBlad(opis().BladDodaj);
    }

    void SprawdzDane(TKomunikaty &k) override
    {
        PolaRekordu.Sprawdz([&k](const QString &ATekst, bool ATwarda) { ATwarda ? k.Blad(ATekst) : k.Ostrzezenie(ATekst); });
        SprawdzWlasne(k);
    }

    void Zapisz() override
    {
        R r = m_rekord;
        PolaRekordu.Przepisz(r);
        PrzepiszWlasne(r);
        const bool nowy = r.*opis().Id == 0;
        if (opis().FirmaId && DataWspolne)
            r.*opis().FirmaId = DataWspolne->Firma().Id;
        const QString login = DataWspolne && DataWspolne->Zalogowany() ? DataWspolne->Zalogowany()->Login : QString();
        opis().Stemple.Ustaw(r, nowy, login, QDateTime::currentDateTime());
        ZapiszRekord(r);
        m_rekord = r;
    }

    const typename K::Opis &opis() const { return m_kontroler.OpisRejestru(); }

    TPolaEdycji<R> PolaRekordu; // the controls described once
    TDataManager *m_baza;
    R m_rekord;
    K m_kontroler;
};

// The list window of a register K with its edit dialog D (constructed as
// D(ABaza, const Rekord *, parent)): it lists the working firm's records
// (all, for a register without a firm), adds, edits and deletes through
// the controller, and serves as the register's picker (Wybierz).
template<class K, class D>
class TListaRejestruForm : public TListaForm
{
public:
    using R = typename K::Rekord;
    using F = typename K::Filtr;

    explicit TListaRejestruForm(TDataManager *ABaza, QWidget *parent = nullptr) : TListaForm(parent), m_baza(ABaza) {}

    // Shows the list modally as a picker. On Accepted ARekord holds the
    // chosen record, read again from the database (so it carries what the
    // user changed in the list meanwhile); otherwise it is unchanged.
    int Wybierz(R &ARekord)
    {
        UstawTrybWyboru(true);
        const int wynik = exec();
        if (wynik == QDialog::Accepted)
            ARekord = m_wybrany;
        return wynik;
    }

    // Reads the record with the key; false when it is no longer there.
    bool PobierzRekord(int AKlucz, R &ARekord)
    {
        F filtr;
        filtr.*opis().FiltrId = QString::number(AKlucz);
        return m_kontroler.PobierzWybrany(m_baza, &filtr, QString(), &ARekord);
    }

    // In the picker: confirms the current row's record, or says why it cannot.
    void accept() override
    {
        if (!TrybWyboru())
            return; // "Użyj" means nothing in the list window
        const int klucz = BiezacyKlucz();
        if (klucz <= 0) {
            if (!BrakWyboru().isEmpty())
                TKomunikat::Ostrzezenie(this, QStringLiteral("Uwaga"), BrakWyboru());
            return; // the picker stays open
        }
        R rekord;
        bool jest = false;
        if (!Bezpiecznie(this, [&] { jest = PobierzRekord(klucz, rekord); }))
            return;
        if (!jest) {
            TKomunikat::Informacja(this, RekordUsuniety);
            Odswiez();
            return;
        }
        m_wybrany = rekord;
        QDialog::accept();
    }

    static inline const QString RekordUsuniety =
        QStringLiteral("Wybrany rekord nie istnieje już w bazie danych - lista zostanie odświeżona.");

protected:
    // The filter of the list beyond the working firm (the window's own choices).
    virtual void UstawFiltr(F &) {}
    // A new dialog for the record (none: a new record). A register whose
    // dialog takes more than the database, the record and its parent makes it here.
    virtual std::unique_ptr<D> NowyDialog(const R *ARekord)
    {
        if constexpr (std::is_constructible_v<D, TDataManager *, const R *, QWidget *>)
            return std::make_unique<D>(m_baza, ARekord, this);
        else
            throw std::logic_error("NowyDialog: the register's window makes its dialog");
    }
    // The warning of a picker confirmed without a row (none: it says nothing).
    virtual QString BrakWyboru() const { return QString(); }

    fbdb::Query &Kwerenda() override { return m_kontroler.Kwerenda(); }
    TUkladGrida UkladGrida() const override { return m_kontroler.UstawGrida(); }
    QString PoleKlucza() const override { return opis().Klucz; }

    void PobierzListe() override
    {
        F filtr;
        if (opis().FiltrFirmaId)
            filtr.*opis().FiltrFirmaId = TekstIdFirmy();
        UstawFiltr(filtr);
        m_kontroler.PobierzListe(m_baza, &filtr);
    }
    // The list window owns its dialog (the dialog's Qt parent): a window
    // closed before the dialog ran, its deletion pending, takes the dialog
    // with it, and neither is touched after a rejected run.
    int DodajRekord() override
    {
        const auto dialog = ParentOwned<D>::adopt(NowyDialog(nullptr));
        return dialog->exec() == QDialog::Accepted ? dialog->Rekord().*opis().Id : 0;
    }
    bool EdytujRekord(int AKlucz) override
    {
        R rekord;
        if (!PobierzRekord(AKlucz, rekord))
            return false; // removed meanwhile: never opened as a new record
        ParentOwned<D>::adopt(NowyDialog(&rekord))->exec();
        return true;
    }
    void UsunRekord(int AKlucz) override { m_kontroler.Usun(m_baza, AKlucz); }

    const typename K::Opis &opis() const { return m_kontroler.OpisRejestru(); }

    TDataManager *m_baza;
    K m_kontroler;
    R m_wybrany;
};
