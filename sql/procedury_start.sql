; Stored procedures of the database, run as one script by the schema upgrade.
;
; P_SUMA_EWIDENCJI_PIT(rok, miesiac, pojazdid, opcja) answers one row with the
; sums of one vehicle for the months of the option:
;   0 - the month, 1 - January to the month, 2 - January to the month before
;   (nothing for January), so option 1 always equals option 0 plus option 2.
; A trip, a bill and a register row belong to the month of their settlement
; period (its okres_rok and okres_miesiac), whatever their date says, as the
; printed reports and the odometer range select them; one without a period
; belongs to no month.
; KILOMETROWKA_SUMA - the values of the mileage-log entries;
; RACHUNKI_SUMA     - the bills: the gross amount less the VAT share that may
;                     be deducted (VAT x share, rounded half away from zero to
;                     the grosz);
; EWIDENCJA_SUMA    - the amounts already included in costs (ewid_wyd_ujeto)
;                     of the register rows.
SET TERM ^ ;
CREATE OR ALTER PROCEDURE P_SUMA_EWIDENCJI_PIT (
  ROK INTEGER,
  MIESIAC INTEGER,
  POJAZDID INTEGER,
  OPCJA INTEGER)
RETURNS (
  KILOMETROWKA_SUMA DECIMAL(18,4),
  RACHUNKI_SUMA DECIMAL(18,4),
  EWIDENCJA_SUMA DECIMAL(18,4))
AS
DECLARE VARIABLE M_OD INTEGER;
DECLARE VARIABLE M_DO INTEGER;
BEGIN
  KILOMETROWKA_SUMA = 0;
  RACHUNKI_SUMA = 0;
  EWIDENCJA_SUMA = 0;
  M_OD = IIF(OPCJA = 0, MIESIAC, 1);
  M_DO = IIF(OPCJA = 2, MIESIAC - 1, MIESIAC);
  IF (M_OD < 1) THEN M_OD = 1;
  IF (M_DO > 12) THEN M_DO = 12;
  IF (M_DO >= M_OD) THEN
  BEGIN
    SELECT COALESCE(SUM(k.km_trasa_wartosc), 0) FROM kilometrowka k
      JOIN okres o ON o.okres_id = k.km_okres_id
     WHERE k.km_pojazd_id = :POJAZDID AND o.okres_rok = :ROK
       AND o.okres_miesiac >= :M_OD AND o.okres_miesiac <= :M_DO
      INTO :KILOMETROWKA_SUMA;

    SELECT COALESCE(SUM(r.rach_wartosc_brutto - CAST(ROUND(r.rach_wartosc_vat * r.rach_procent_odliczenia, 2) AS DECIMAL(18,4))), 0)
      FROM rachunek r
      JOIN okres o ON o.okres_id = r.rach_okres_id
     WHERE r.rach_pojazd_id = :POJAZDID AND o.okres_rok = :ROK
       AND o.okres_miesiac >= :M_OD AND o.okres_miesiac <= :M_DO
      INTO :RACHUNKI_SUMA;

    SELECT COALESCE(SUM(e.ewid_wyd_ujeto), 0) FROM ewidencjapit e
      JOIN okres o ON o.okres_id = e.ewid_okr_id
     WHERE e.ewid_pojazd_id = :POJAZDID AND o.okres_rok = :ROK
       AND o.okres_miesiac >= :M_OD AND o.okres_miesiac <= :M_DO
      INTO :EWIDENCJA_SUMA;
  END
  SUSPEND;
END^
SET TERM ; ^
