// Identifiers of the wizard's dialog templates, its icon and the controls the
// pages address. Shared by the resource scripts and the page sources.
#ifndef KESTROVA_RESOURCE_H
#define KESTROVA_RESOURCE_H

// Dialog templates, one per page.
#define IDD_OPEN_FG 103
#define IDD_EXPORT_JPG 104
#define IDD_SELECT_RACE 105
#define IDD_SAVE_ESS 106
#define IDD_END 107
#define IDD_SETTINGS 108

// The wizard's window icon.
#define IDI_KESTROVA 135

// FaceGen file page.
#define IDC_FACEGEN_PATH 1000
#define IDC_BROWSE_FACEGEN 1001
// Whose face a save game taken as the face is: its player and race.
#define IDC_FACE_SOURCE 1024

// Texture export page.
#define IDC_EXPORT_TEXTURE 1002

// Race page.
#define IDC_RACE_LIST 1003
#define IDC_CUSTOM_RACE_NAME 1004
#define IDC_CUSTOM_RACE_MOD_LABEL 1006
#define IDC_CUSTOM_RACE_MOD 1007
#define IDC_CUSTOM_RACE_NAME_LABEL 1009

// Save file page: the path, and what the save game it names holds.
#define IDC_SAVE_PATH 1010
#define IDC_SAVE_SCREENSHOT 1022
#define IDC_SAVE_SUMMARY 1023

// Browse button of the race page (plugin) and of the save file page.
#define IDC_BROWSE 1011

// Result page.
#define IDC_RESULT_TEXT 1012
#define IDC_BACKUP_TEXT 1013
#define IDC_BACKUP_NAME 1021

// Shape and tone page: two groups of three radio buttons, in group order.
#define IDC_SHAPE_KEEP 1015
#define IDC_SHAPE_ALLOW_RACIAL 1016
#define IDC_SHAPE_FORCE_FACEGEN 1017
#define IDC_TONE_KEEP 1018
#define IDC_TONE_ALLOW_RACIAL 1019
#define IDC_TONE_FORCE_FACEGEN 1020

#endif
