#pragma once
// The backup's two questions answered by the command line's flags, never by
// asking; notes which came, for the report.

#include "core/conversion/Conversion.h"

namespace kestrova {

class FlagAnswers : public BackupQuestions {
public:
    FlagAnswers(bool rewriteBackup, bool withoutBackup) : m_rewrite(rewriteBackup), m_without(withoutBackup) {}

    bool RewriteBackup(const std::string&, const std::string&) override {
        existingBackupKept = !m_rewrite;
        return m_rewrite;
    }
    bool GoOnWithoutBackup(const std::string&, const std::string&) override {
        noBackupPossible = true;
        return m_without;
    }

    bool existingBackupKept = false;
    bool noBackupPossible = false;

private:
    bool m_rewrite;
    bool m_without;
};

}  // namespace kestrova
