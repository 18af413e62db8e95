#pragma once
// A design door for the main window's tests: it "reads" a list of components into the
// model and records what the write-back asks of it.
#include "model/ModelContext.h"
#include "model/clsRefDes.h"
#include "pcad/StatusPanel.h"
#include "session/DesignSession.h"

#include <functional>
#include <stdexcept>

namespace zk::test {

struct FakeComp {
    QString refDes;
    QString title;
    QString value;
    QString note;
};

class FakeDesignDoor final : public DesignDoor {
public:
    DesignBinding binding = [] {
        DesignBinding b;
        b.title = QStringLiteral("P-CAD 2004 Schematic - [fake]");
        b.version = 18000;
        b.app = QStringLiteral("sch");
        b.hwnd = 42;
        return b;
    }();
    std::vector<FakeComp> comps;
    QStringList notes{QString()};
    QString prods;
    QString schFile = QStringLiteral("fake.sch");
    QString pcbFile;
    bool writeResult = true;
    bool throwOnRead = false;
    bool readFails = false;           // the reader reports a failure after it has emptied the model
    QString pointRefusal;             // not empty: the window's editor is gone, PointAt says this
    qint64 holdsAnother = 0;          // the editor window that holds another design than its binding's:
    QString holdsAnotherWords;        // PointAt points the link there all the same and says this
    std::function<void()> duringRead; // runs while the design is read, as the events of a long read do
    int counts[3] = {1, 2, 3};

    int reads = 0;
    int writes = 0;
    QList<qint64> reached; // the editor window of every read, write, save and selection
    QStringList saved;
    bool saveResult = true; // false: the editor could not save its design file
    QString writtenProds;
    QStringList writtenNotes;

    DesignBinding Binding() const override { return binding; }
    QString PointAt(const DesignBinding& b) override
    {
        if (!pointRefusal.isEmpty())
            return pointRefusal;
        binding = b;
        return b.hwnd == holdsAnother ? holdsAnotherWords : QString();
    }

    bool AttributesFromPCAD(ModelContext& model, QString& sProdsText, QStringList& garrNotes, StatusPanel* all,
                            StatusPanel* exc) override
    {
        ++reads;
        reached << binding.hwnd;
        if (duringRead)
            duringRead();
        model.garrComps.clear();
        if (all) // the count runs from the start, as the reader's does
            all->set_Text(QStringLiteral("Всего 0"));
        if (throwOnRead)
            throw std::runtime_error("design gone");
        if (readFails) {
            model.goAttDoc = clsAttDoc();
            return false;
        }
        int excluded = 0;
        for (const FakeComp& f : comps) {
            auto c = std::make_unique<clsAttrComp>();
            c->set_aRefDes(f.refDes);
            c->set_Char(clsRefDes::Char(f.refDes));
            c->set_RefDesForSort(clsRefDes::RefDesForSort(f.refDes));
            c->set_aTitle(f.title);
            c->set_aTitleFile(f.title);
            c->set_aValue(f.value);
            c->set_aValueFile(f.value);
            c->set_aNote(f.note);
            c->set_aNoteFile(f.note);
            excluded += c->Include() ? 0 : 1;
            model.garrComps.push_back(std::move(c));
        }
        if (model.garrComps.empty())
            model.garrComps.emplace_back();
        sProdsText = prods;
        garrNotes = notes;
        if (all)
            all->set_Text(QStringLiteral("Всего %1").arg(comps.size()));
        if (exc)
            exc->set_Text(QStringLiteral("Исключено %1").arg(excluded));
        return true;
    }

    bool AttributesToPCAD(ModelContext& model, const QString& sProdsText, const QStringList& garrNotes,
                          int& nDesignAttrs, int& nComps, int& nCompAttrs) override
    {
        ++writes;
        reached << binding.hwnd;
        writtenProds = sProdsText;
        writtenNotes = garrNotes;
        if (!writeResult)
            return false;
        nDesignAttrs = counts[0];
        nComps = counts[1];
        nCompAttrs = counts[2];
        for (auto& c : model.garrComps)
            if (c) {
                c->set_aTitleFile(c->aTitle());
                c->set_aValueFile(c->aValueUntrimmed());
                c->set_aNoteFile(c->aNote());
            }
        // As the writer does: every title-block mark is emptied.
        for (int row = 0; row < model.docProps.garrDocProps.RowCount(); ++row)
            model.docProps.garrDocProps.SetText(1, row, QString());
        return true;
    }

    QString SchFile() const override { return schFile; }
    QString PcbFile() const override { return pcbFile; }
    QString selected;
    QString SelectedRefDes() override
    {
        reached << binding.hwnd;
        return selected;
    }

    bool FileIsSaved(const QString& kind) override
    {
        saved << kind;
        reached << binding.hwnd;
        return saveResult;
    }
};

} // namespace zk::test
