// Parlune's resource and command numbers, shared by its resource script, its window and its test
// driver.
#pragma once

#define LNG_IDI_MAIN 107
#define LNG_IDI_SMALL 108
#define LNG_IDR_MENU 109
#define LNG_IDD_INPUT 1971
#define LNG_IDD_ABOUT 27900
#define LNG_IDC_PROMPT 101
#define LNG_IDC_INPUT 102
#define LNG_IDC_ABOUT_FIRST 101
#define LNG_IDC_ABOUT_LAST 104
#define LNG_IDC_GRID 101

#define LNG_CMD_ABOUT 104
#define LNG_CMD_EXIT 105
#define LNG_CMD_OPEN 32771
#define LNG_CMD_OPEN_ORIGINAL 32772
#define LNG_CMD_SAVE 32774
#define LNG_CMD_CLEAR 32775
#define LNG_CMD_LANGUAGE_NAME 32776
