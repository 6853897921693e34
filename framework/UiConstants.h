#pragma once
// Numbers the pages pass to the framework, with the values the Windows API gives
// them, under names of our own so that they never clash with the system headers.

namespace kestrova {

namespace ui {

// Message box styles and answers.
constexpr unsigned kErrorOk = 0x10;        // error icon, OK button
constexpr unsigned kQuestionYesNo = 0x24;  // question icon, Yes and No buttons
// Added to a style: the second button (No) is the default, the one Enter presses.
constexpr unsigned kDefaultSecondButton = 0x100;
constexpr int kAnswerOk = 1;
constexpr int kAnswerCancel = 2;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;

// Wizard buttons a page asks for.
constexpr unsigned kWizardBack = 0x1;
constexpr unsigned kWizardNext = 0x2;
constexpr unsigned kWizardFinish = 0x4;

// File dialog flags.
constexpr unsigned kFileOverwritePrompt = 0x2;
constexpr unsigned kFileHideReadOnly = 0x4;

// Sheet and page header flags.
constexpr unsigned kSheetHasHelp = 0x200;
constexpr unsigned kSheetWizard = 0x20;
constexpr unsigned kPageHasHelp = 0x20;

// Control notifications.
constexpr int kButtonClicked = 0;
constexpr int kComboSelChange = 1;
constexpr int kEditChange = 0x300;  // the edit's text has changed, by the user or by the program

// Sheet window style bit that gives the top-level sheet a minimize box.
constexpr unsigned long kStyleMinimizeBox = 0x20000;

}  // namespace ui

}  // namespace kestrova
