/*
 * Turns a plan and the held save into one call of ConvertOpenedSave and returns its result
 * unchanged. The plan's own files and the game's files go in as one list, and the user's questions
 * pass through a wrapper that can answer the rewrite question itself.
 */
#include "core/plan/PlanExecution.h"

namespace kestrova {

namespace {

// The undo keeps the backup that is the face, and does not ask.
class KeepingTheFace : public BackupQuestions {
public:
    KeepingTheFace(BackupQuestions& asked, bool faceIsTheBackup) : m_asked(asked), m_faceIsTheBackup(faceIsTheBackup) {}
    bool RewriteBackup(const std::string& text, const std::string& caption) override {
        // The left side is tested first, so when the face is the backup m_asked is not called at
        // all.
        return !m_faceIsTheBackup && m_asked.RewriteBackup(text, caption);
    }
    bool GoOnWithoutBackup(const std::string& text, const std::string& caption) override {
        return m_asked.GoOnWithoutBackup(text, caption);
    }

private:
    // Held by reference: the questions must outlive this wrapper, which lives only for the length
    // of CarryOutPlan.
    BackupQuestions& m_asked;
    bool m_faceIsTheBackup;
};

}  // namespace

ConversionResult CarryOutPlan(const ConversionPlan& plan, SaveStep& save, BackupQuestions& questions,
                              const std::vector<RunFile>& gameFiles, const std::function<void()>& beforeFace) {
    KeepingTheFace keeping(questions, FaceIsTheBackup(plan));
    std::vector<RunFile> runFiles = OtherRunFilesOf(plan);
    runFiles.insert(runFiles.end(), gameFiles.begin(), gameFiles.end());
    const FittedSaveFace face = FittedFaceOf(plan);
    return ConvertOpenedSave(save.save, face.faceGenValues, plan.raceValues, face.shapeMode, face.toneMode,
                             plan.nameAlone, keeping, runFiles, beforeFace);
}

}  // namespace kestrova
