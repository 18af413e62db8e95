#pragma once
#include "model/ModelError.h"

#include <QString>
#include <QStringList>

namespace zk {

// Members of the document record that store a text and give it back unchanged.
#define ZK_ATTDOC_PLAIN_PROPERTIES(X)                                                                                  \
    X(aFile)                                                                                                           \
    X(aShee) X(aPerv) X(aSpra) X(aIzme) X(aIzmk) X(aIzml) X(aNdoc) X(aIzmd) X(aJob1) X(aJob2) X(aJob3) X(aJob4)        \
        X(aJob5) X(aJob6) X(aJob7) X(aJob8) X(aJob9) X(aDesi) X(aChec) X(aTcon) X(aAddb) X(aAddf) X(aNcon) X(aAppr)    \
            X(aFam7) X(aFam8) X(aFam9) X(aDesd) X(aChed) X(aTcod) X(aAddd) X(aNcod) X(aAppd) X(aDat7) X(aDat8)         \
                X(aDat9) X(aAlit) X(aAdoc) X(aIcus) X(aOboz) X(aNaim1) X(aNaim2) X(aNaim3) X(aTdoc1) X(aTdoc2)         \
                    X(aTdoc3) X(aMate1) X(aMate2) X(aMate3) X(aMateAI) X(aLite) X(aLitePos) X(aMass) X(aScal) X(aPage) \
                        X(aPags) X(aFirm1) X(aFirm2) X(aFirm3) X(aForm) X(aInpo) X(aInpd) X(aInvz) X(aIndu) X(aIndd)   \
                            X(aFileAI)

// Public text fields of the record.
#define ZK_ATTDOC_FIELDS(X)                                                                                            \
    X(TrueMass)                                                                                                        \
    X(TrueScal) X(TitAppr) X(TitAgre) X(TitHead) X(TitReli) X(TitDepa) X(ObozLU) X(TitCode) X(TitMark) X(TitYear)      \
        X(TitYes) X(Stamp0) X(Stamp1) X(Stamp2) X(Stamp3) X(Stamp4) X(Stamp5) X(Post0) X(Post1) X(Post2) X(Post3)      \
            X(Post4) X(Post5) X(Postf0) X(Postf1) X(Postf2) X(Postf3) X(Postf4) X(Postf5) X(Postd0) X(Postd1)          \
                X(Postd2) X(Postd3) X(Postd4) X(Postd5)

// The four-letter design attribute codes of title-block fields (DesignAttrCode).
#define ZK_ATTDOC_CODES(X)                                                                                             \
    X(PROJ)                                                                                                            \
    X(PERV) X(SPRA) X(IZME) X(IZMK) X(IZML) X(NDOC) X(IZMD) X(DESI) X(CHEC) X(TCON) X(ADDB) X(ADDF) X(NCON) X(APPR)    \
        X(DESD) X(CHED) X(TCOD) X(ADDD) X(NCOD) X(APPD) X(OBLU) X(OBOZ) X(NAIM) X(TDOC) X(MATE) X(LITE) X(MASS)        \
            X(SCAL) X(PAGE) X(PAGS) X(FIRM) X(FRMT) X(INPO) X(INPD) X(INVZ) X(INDU) X(INDD) X(ALIT) X(ADOC) X(ICUS)

// The document record: title-block and title-page data of one document set, every value a
// text. Page forming and the register code reach its members by name (GetByName, SetByName,
// CallByName); a member reached by name behaves exactly as when called directly.
class clsAttDoc {
public:
    clsAttDoc() { Clear(); }

#define ZK_FIELD(name) QString name;
    ZK_ATTDOC_FIELDS(ZK_FIELD)
#undef ZK_FIELD

#define ZK_CODE(code)                                                                                                  \
    static QString A_##code() { return QStringLiteral(#code); }
    ZK_ATTDOC_CODES(ZK_CODE)
#undef ZK_CODE

#define ZK_PLAIN(name)                                                                                                 \
    QString name() const { return m_##name; }                                                                          \
    void set_##name(const QString& v) { m_##name = v; }
    ZK_ATTDOC_PLAIN_PROPERTIES(ZK_PLAIN)
#undef ZK_PLAIN

    // Title-page approval blocks 0..5 as arrays. A set stores elements 0..5; further elements
    // are ignored and missing ones leave their fields as they are.
    QStringList Stamp() const { return {Stamp0, Stamp1, Stamp2, Stamp3, Stamp4, Stamp5}; }
    void set_Stamp(const QStringList& newStamp);
    QStringList Post() const { return {Post0, Post1, Post2, Post3, Post4, Post5}; }
    void set_Post(const QStringList& newPost);
    QStringList Postf() const { return {Postf0, Postf1, Postf2, Postf3, Postf4, Postf5}; }
    void set_Postf(const QStringList& newPostf);
    QStringList Postd() const { return {Postd0, Postd1, Postd2, Postd3, Postd4, Postd5}; }
    void set_Postd(const QStringList& newPostd);

    // The project keeps only the text before the first "_".
    QString aProj() const { return m_aProj; }
    void set_aProj(const QString& newProj);

    // Three-line texts: the set keeps the whole text and splits it into three lines at CR-LF
    // or "_" (further separators become blanks in line 3); a line set changes that line
    // alone. The whole-text get gives the text as set, or the lines joined with CR-LF when
    // the text is empty and a line is not (the document type never falls back to its lines).
    QString aNaim() const { return WholeText(m_aNaim, m_aNaim1, m_aNaim2, m_aNaim3); }
    void set_aNaim(const QString& newNaim);
    QString aNaimDB() const { return JoinedLines(m_aNaim1, m_aNaim2, m_aNaim3); }
    QString NaimCrLf() const { return CrLfPositions(m_aNaim); }
    QString aTdoc() const { return m_aTdoc; }
    void set_aTdoc(const QString& newTdoc);
    QString aTdocDB() const { return JoinedLines(m_aTdoc1, m_aTdoc2, m_aTdoc3); }
    QString TdocCrLf() const { return CrLfPositions(m_aTdoc); }
    QString aMate() const { return WholeText(m_aMate, m_aMate1, m_aMate2, m_aMate3); }
    void set_aMate(const QString& newMate);
    QString aMateDB() const { return JoinedLines(m_aMate1, m_aMate2, m_aMate3); }
    QString MateCrLf() const { return CrLfPositions(m_aMate); }
    QString aFirm() const { return WholeText(m_aFirm, m_aFirm1, m_aFirm2, m_aFirm3); }
    void set_aFirm(const QString& newFirm);
    QString aFirmDB() const { return JoinedLines(m_aFirm1, m_aFirm2, m_aFirm3); }
    QString FirmCrLf() const { return CrLfPositions(m_aFirm); }

    // The stored text when it reads as a number in the user's locale, else the empty text.
    QString aDensAI() const;
    void set_aDensAI(const QString& newDensAI) { m_aDensAI = newDensAI; }

    // Empties every text except TrueMass, TrueScal and aLitePos.
    void Clear();

    // ---- access by name ----
    // Unknown names (and a set of a member that has no set) fail with kErrNoSuchMember and
    // leave the record unchanged.
    bool GetByName(const QString& name, QString& value, ModelError* error = nullptr) const;
    bool SetByName(const QString& name, const QString& value, ModelError* error = nullptr);
    // Calls a method by name; the record has one: "Clear".
    bool CallByName(const QString& name, ModelError* error = nullptr);
    // Every name GetByName answers, and whether SetByName accepts it.
    static QStringList MemberNames();
    static bool HasMember(const QString& name, bool forSet = false);

    // Helpers of the three-line fields.
    static void SplitInto3Lines(const QString& text, QString& line1, QString& line2, QString& line3);
    static QString Join3Lines(const QString& line1, const QString& line2, const QString& line3);
    static QString CrLfPositions(const QString& text);

private:
    static QString WholeText(const QString& whole, const QString& l1, const QString& l2, const QString& l3);
    static QString JoinedLines(const QString& l1, const QString& l2, const QString& l3);

#define ZK_MEMBER(name) QString m_##name;
    ZK_ATTDOC_PLAIN_PROPERTIES(ZK_MEMBER)
#undef ZK_MEMBER
    QString m_aProj, m_aNaim, m_aTdoc, m_aMate, m_aFirm, m_aDensAI;
};

} // namespace zk
