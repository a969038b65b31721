#pragma once

#include "core/UFirmaModel.h"
#include "core/UUzytkownikModel.h"

#include <memory>

class TDataManager;

// What every window reads: the logged-in user, the selected own firm and the
// database manager of the run (owned by the main window). One instance, the
// global DataWspolne, created before the main window. The image lists of the
// menus, tags and activity flags come from platform/widgets' image lists.
class TDataWspolne
{
public:
    TDataWspolne();
    ~TDataWspolne();

    // The logged-in user; null until a login succeeds. Setting it takes ownership.
    TUzytkownik *Zalogowany() const { return m_zalogowany.get(); }
    void UstawZalogowanego(std::unique_ptr<TUzytkownik> AUzytkownik) { m_zalogowany = std::move(AUzytkownik); }
    // The selected own firm: never replaced, only overwritten field by field.
    TFirma &Firma() { return m_firma; }
    const TFirma &Firma() const { return m_firma; }
    TDataManager *Baza() const { return m_baza; }
    void UstawBaze(TDataManager *ABaza) { m_baza = ABaza; }

    // Selects the default own firm: Firma is filled only when exactly one
    // firm is the default. Always true.
    bool UstawFirmeDomyslna();
    // Copies every property of AFirma into Firma. Always true.
    bool UstawObiektFirmy(const TFirma &AFirma);
    // Brings the settlement periods of the selected firm up to today
    // (TGlobalnyHelper::Dzis): the current and the next year are there and
    // the active years follow today (TOkresKontroler::GenerujOkresyDlaFirmy).
    // Run after every login and firm switch. False, with nothing done,
    // without a database or a selected firm, or when the firm is no longer
    // stored; a failed generation raises "Generowanie okresu " and changes nothing.
    bool UzupelnijOkresyFirmy();

private:
    std::unique_ptr<TUzytkownik> m_zalogowany;
    TFirma m_firma;
    TDataManager *m_baza = nullptr;
};

// The one instance of the run (set by the start-up, null before and after).
extern TDataWspolne *DataWspolne;

// The working firm's key (0 before the shared state exists), and the same as
// the text of a list filter.
int IdFirmy();
QString TekstIdFirmy();
