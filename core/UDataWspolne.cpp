/*
 * Holds the one shared state of the run and the firm-key helpers built on it. IdFirmy reads the
 * selected firm through the global and falls back to 0 when there is no instance.
 * UzupelnijOkresyFirmy checks the manager, the key and the connection, re-reads the firm and only
 * then generates periods.
 */
#include "core/UDataWspolne.h"
#include "core/UFirmaKontroler.h"
#include "core/UGlobalnyHelper.h"
#include "core/UOkresKontroler.h"

TDataWspolne *DataWspolne = nullptr;

int IdFirmy()
{
    // Before DataWspolne is set, IdFirmy gives 0, so TekstIdFirmy gives "0".
    return DataWspolne ? DataWspolne->Firma().Id : 0;
}

QString TekstIdFirmy()
{
    return QString::number(IdFirmy());
}

TDataWspolne::TDataWspolne()
{
    // The selected firm starts empty: no firm, no name.
    m_firma = TFirma();
    m_firma.Aktywna = 0;
}

TDataWspolne::~TDataWspolne() = default;

bool TDataWspolne::UstawFirmeDomyslna()
{
    TFirmaKontroler::UstawFirmeDomyslna(m_baza, &m_firma);
    return true;
}

bool TDataWspolne::UstawObiektFirmy(const TFirma &AFirma)
{
    m_firma = AFirma;
    return true;
}

bool TDataWspolne::UzupelnijOkresyFirmy()
{
    // m_baza is tested before it is used; an Id of 0 or less means no firm is selected.
    if (!m_baza || m_firma.Id <= 0 || !m_baza->Polaczenie().isOpen())
        return false;
    // A firm another station has removed meanwhile gets no periods.
    TFiltrFirma filtr;
    filtr.Id = QString::number(m_firma.Id);
    TFirma zapisana;
    // Periods are generated only when the read finds a row with this key.
    if (!TFirmaKontroler().PobierzWybrany(m_baza, &filtr, QString(), &zapisana))
        return false;
    return TOkresKontroler().GenerujOkresyDlaFirmy(m_baza, m_firma.Id, TGlobalnyHelper::Dzis());
}
