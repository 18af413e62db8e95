#pragma once
// A document host for the benchmarks: no variants of its own, no window to update, and the
// document notes it is given.
#include "documents/DocumentHost.h"

namespace zk::bench {

class QuietDocumentHost : public DocumentHost {
public:
    explicit QuietDocumentHost(QStringList documentNotes = {}) : notes(std::move(documentNotes)) {}
    QStringList notes;
    VariantRows ProductVarNums() override { return {}; }
    QStringList txtNotes_Change() override { return notes; }
    int VariantListIndex(const QString&) override { return 0; }
    QString CardNameByCardNumb(const QString&) override { return {}; }
    void SetStateText(const QString&) override {}
    void ShowResult(const QString&) override {}
    void MessageLoopTurn() override {}
    void SetMainFormReady(bool) override {}
    void Beep() override {}
    QString DesignFolder() override { return {}; }
    QString RunningCommand() override { return {}; }
    void SayRefused(const QString&) override {}
    bool RefusedForSharedWork(const QString&) override { return false; }
    bool EndOpenEdit() override { return true; }
};

} // namespace zk::bench
