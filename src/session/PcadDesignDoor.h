#pragma once
#include "session/DesignSession.h"

#include <functional>

namespace zk {

struct ProgramContext;

// The design door of the program: the design reader and writer and the file save over the
// program's editor link, reference database and settings.
class PcadDesignDoor final : public DesignDoor {
public:
    // `messageLoopTurn` runs while the design is read (empty: the application's loop).
    explicit PcadDesignDoor(ProgramContext& ctx, std::function<void()> messageLoopTurn = {})
        : m_ctx(ctx), m_turn(std::move(messageLoopTurn))
    {
    }

    DesignBinding Binding() const override;
    QString PointAt(const DesignBinding& binding) override;
    bool AttributesFromPCAD(ModelContext& model, QString& sProdsText, QStringList& garrNotes, StatusPanel* all,
                            StatusPanel* exc) override;
    bool AttributesToPCAD(ModelContext& model, const QString& sProdsText, const QStringList& garrNotes,
                          int& nDesignAttrs, int& nComps, int& nCompAttrs) override;
    QString SchFile() const override;
    QString PcbFile() const override;
    bool FileIsSaved(const QString& kind) override;
    QString SelectedRefDes() override;

private:
    ProgramContext& m_ctx;
    std::function<void()> m_turn;
};

} // namespace zk
