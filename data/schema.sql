-- Reference database of Зорвик: the tables the program reads and writes.
-- Every value is text (CARD_ID orders the card forms and is a number). Keys that the
-- program compares without regard to letter case are indexed under the ZKNOCASE
-- collation, which the program registers on its connection (Unicode case folding,
-- Cyrillic included); MASK keys compare exactly.

-- One row per P-CAD component type: the record type and the title it proposes.
CREATE TABLE PCBTYPES (
  "TYP" TEXT,
  "TYP1" TEXT,
  "TIT" TEXT,
  "CMPU" TEXT,
  "USR" TEXT,
  "NOW" TEXT
);
CREATE UNIQUE INDEX PCBTYPES_TYP ON PCBTYPES ("TYP" COLLATE ZKNOCASE);

-- One row per designator letter part: the drop-down lists of attribute values
-- (entries joined by CR LF).
CREATE TABLE PCBCHARS (
  "CHR" TEXT,
  "TIT" TEXT,
  "STY" TEXT,
  "VLU" TEXT,
  "TLR" TEXT,
  "ADI" TEXT,
  "DCU" TEXT,
  "NTE" TEXT,
  "CMPU" TEXT,
  "USR" TEXT,
  "NOW" TEXT
);
CREATE UNIQUE INDEX PCBCHARS_CHR ON PCBCHARS ("CHR" COLLATE ZKNOCASE);

-- One row per component name (without blanks, upper case): working-mode card form,
-- failure rate (10^-8 1/h) and the card values per standard.
CREATE TABLE PCBFRS (
  "COMPONENT" TEXT,
  "CARD_NUMB" TEXT,
  "FR" TEXT,
  "1" TEXT,
  "2" TEXT,
  "3" TEXT,
  "4" TEXT,
  "5" TEXT,
  "6" TEXT,
  "7" TEXT,
  "8" TEXT,
  "9" TEXT,
  "10" TEXT,
  "11" TEXT,
  "12" TEXT,
  "13" TEXT,
  "14" TEXT,
  "15" TEXT,
  "16" TEXT,
  "17" TEXT,
  "18" TEXT,
  "19" TEXT,
  "20" TEXT,
  "21" TEXT,
  "22" TEXT,
  "23" TEXT,
  "24" TEXT,
  "25" TEXT,
  "26" TEXT,
  "27" TEXT,
  "28" TEXT,
  "29" TEXT,
  "30" TEXT,
  "31" TEXT,
  "CMPU" TEXT,
  "USR" TEXT,
  "NOW" TEXT
);
CREATE UNIQUE INDEX PCBFRS_COMPONENT ON PCBFRS ("COMPONENT" COLLATE ZKNOCASE);

-- One row per working-mode card form: its number, name and the names of its values.
CREATE TABLE CARDS (
  "CARD_ID" INTEGER,
  "CARD_NUMB" TEXT,
  "CARD_NAME" TEXT,
  "1" TEXT,
  "2" TEXT,
  "3" TEXT,
  "4" TEXT,
  "5" TEXT,
  "6" TEXT,
  "7" TEXT,
  "8" TEXT,
  "9" TEXT,
  "10" TEXT,
  "11" TEXT,
  "12" TEXT,
  "13" TEXT,
  "14" TEXT,
  "15" TEXT,
  "16" TEXT,
  "17" TEXT,
  "18" TEXT,
  "19" TEXT,
  "20" TEXT,
  "21" TEXT,
  "22" TEXT,
  "23" TEXT,
  "24" TEXT,
  "25" TEXT,
  "26" TEXT,
  "27" TEXT,
  "28" TEXT,
  "29" TEXT,
  "30" TEXT,
  "31" TEXT
);

-- One row per width mask: learned line-break positions per document column.
CREATE TABLE MASKS (
  "MASK" TEXT,
  "PE" TEXT,
  "PE_NT" TEXT,
  "SP" TEXT,
  "VP" TEXT,
  "CR" TEXT,
  "CMPU" TEXT,
  "USR" TEXT,
  "NOW" TEXT
);
CREATE UNIQUE INDEX MASKS_MASK ON MASKS ("MASK");
