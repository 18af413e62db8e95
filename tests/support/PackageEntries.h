#pragma once
// The entries of a zip package (.xlsx) by name, for comparing or changing what a save wrote.
#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <map>
#include <string>

#include <gtest/gtest.h>

namespace zk::test {

using Entries = std::map<std::string, QByteArray>;

// The entries of a package file, to be compared, or changed and zipped again.
inline Entries Unzip(const QString& file)
{
    Entries out;
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &err);
    EXPECT_NE(za, nullptr) << file.toStdString();
    if (!za)
        return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
        QByteArray data(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        EXPECT_EQ(zip_fread(f, data.data(), st.size), static_cast<zip_int64_t>(st.size)) << st.name;
        zip_fclose(f);
        out[st.name] = data;
    }
    zip_discard(za);
    return out;
}

} // namespace zk::test
