#pragma once
// A design file of the simulated editor as data, to compare what a write-back or a save left
// in it attribute by attribute, and a file written whole for a test's set-up.
#include "platform/dbx/DbxStatus.h"
#include "platform/dbx/SimDesign.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <gtest/gtest.h>

namespace zk::test {

// Every design attribute in order, and every component attribute by name.
struct DesignData {
    QList<QPair<QString, QString>> designAttributes;
    QMap<QString, QMap<QString, QString>> components; // refDes -> name -> value
    bool operator==(const DesignData&) const = default;
};

inline DesignData ReadDesign(const QString& file)
{
    SimDesign d;
    EXPECT_EQ(LoadSimDesign(file, d), DbxStatus::Ok) << file.toStdString();
    DesignData out;
    for (const SimAttribute& a : d.designAttributes)
        out.designAttributes.append({a.name, a.value});
    for (const auto& c : d.components)
        for (const SimAttribute& a : c.attributes)
            out.components[c.refDes][a.name] = a.value;
    return out;
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace zk::test
