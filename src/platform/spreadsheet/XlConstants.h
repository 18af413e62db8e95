#pragma once

// Excel's own numbers for the enumerations the program passes to the spreadsheet engine.
// They keep the values of the automation interface so that code reads as the forming
// procedures are written (xlCenter, xlEdgeBottom, ...).
namespace zk::xl {

constexpr int xlNone = -4142;
constexpr int xlAutomatic = -4105;
constexpr int xlColorIndexNone = -4142;
constexpr int xlColorIndexAutomatic = -4105;

// Alignment.
constexpr int xlGeneral = 1;
constexpr int xlCenter = -4108;
constexpr int xlLeft = -4131;
constexpr int xlRight = -4152;
constexpr int xlTop = -4160;
constexpr int xlBottom = -4107;
constexpr int xlJustify = -4130;
constexpr int xlDistributed = -4117;
constexpr int xlCenterAcrossSelection = 7;
constexpr int xlContext = -5002;
constexpr int xlLTR = -5003;
constexpr int xlRTL = -5004;

// Orientation of text (degrees, plus the named ones).
constexpr int xlHorizontal = -4128;
constexpr int xlVertical = -4166;
constexpr int xlUpward = -4171;
constexpr int xlDownward = -4170;

// Underline.
constexpr int xlUnderlineStyleNone = -4142;
constexpr int xlUnderlineStyleSingle = 2;
constexpr int xlUnderlineStyleDouble = -4119;

// Borders.
constexpr int xlDiagonalDown = 5;
constexpr int xlDiagonalUp = 6;
constexpr int xlEdgeLeft = 7;
constexpr int xlEdgeTop = 8;
constexpr int xlEdgeBottom = 9;
constexpr int xlEdgeRight = 10;
constexpr int xlInsideVertical = 11;
constexpr int xlInsideHorizontal = 12;

constexpr int xlContinuous = 1;
constexpr int xlDash = -4115;
constexpr int xlDashDot = 4;
constexpr int xlDashDotDot = 5;
constexpr int xlDot = -4118;
constexpr int xlDouble = -4119;
constexpr int xlSlantDashDot = 13;
constexpr int xlLineStyleNone = -4142;

constexpr int xlHairline = 1;
constexpr int xlThin = 2;
constexpr int xlMedium = -4138;
constexpr int xlThick = 4;

// Insert / delete.
constexpr int xlShiftDown = -4121;
constexpr int xlShiftToRight = -4161;
constexpr int xlShiftUp = -4162;
constexpr int xlShiftToLeft = -4159;
constexpr int xlFormatFromLeftOrAbove = 0;
constexpr int xlDown = -4121;
constexpr int xlToRight = -4161;

// Find.
constexpr int xlValues = -4163;
constexpr int xlFormulas = -4123;
constexpr int xlPart = 2;
constexpr int xlWhole = 1;
constexpr int xlByRows = 1;
constexpr int xlByColumns = 2;
constexpr int xlNext = 1;
constexpr int xlPrevious = 2;

// Sort.
constexpr int xlAscending = 1;
constexpr int xlDescending = 2;
constexpr int xlNo = 2;
constexpr int xlYes = 1;

// Special cells.
constexpr int xlCellTypeLastCell = 11;

// Application.
constexpr int xlCalculationAutomatic = -4105;
constexpr int xlCalculationManual = -4135;

// Window.
constexpr int xlNormalView = 1;
constexpr int xlPageBreakPreview = 2;
constexpr int xlPageLayoutView = 3;

// Page setup.
constexpr int xlPortrait = 1;
constexpr int xlLandscape = 2;
constexpr int xlPaperA3 = 8;
constexpr int xlPaperA4 = 9;

} // namespace zk::xl
