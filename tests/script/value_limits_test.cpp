// Every command that takes a number, a date or a keyword, and every numeric setting, given a value it
// cannot mean: one line names the file, the line and the command or setting with what was expected,
// and nothing changes (the command is not kept, nothing runs; the setting keeps its built-in value).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include "formats/command_ids.h"
#include "formats/settings.h"
#include "formats/settings_file.h"
#include "script/command.h"
#include "script/command_def_file.h"
#include "script/command_set_tables.h"
#include "support/command_effects.h"
#include "support/machine_role.h"
#include "support/named_objects.h"
#include "support/scratch_directory.h"

namespace {

// Restores global_settings after each test to the copy saved_ took when the fixture was built,
// since the settings cases read files into the settings.
class ValueLimits : public command_engine_test {
  protected:
    // The settings are restored before the base TearDown runs, so the base sees the settings the
    // test started from.
    void TearDown() override {
        global_settings = saved_;
        command_engine_test::TearDown();
    }
    // Copied from global_settings during construction, so it holds the values as they were before
    // SetUp and the test body.
    kvl_settings saved_ = global_settings;
};

// A command line, or a settings file whose last line holds the value.
struct value_case {
    // Either one command line as it would stand in a command set, or, when it starts with '[', the
    // text of a settings file. A settings text holds a section header, any line the value depends
    // on, and the value itself on the last line, whose number the message must name.
    std::string text;
    // An empty string means the value is taken: nothing is printed and the set is kept. Otherwise
    // the printed line must start with the file, the line and this text. What follows is not
    // compared, so many entries stop at the ';' before the replacement value.
    std::string expected;  // what the line says after the text as written
};

// A command names only the first value it refuses: SetDateTime(2026/13/45 25:61:99 0) reports the
// month alone. A date must exist in its year, so 2026/2/29 and 2023/2/29 are refused. A whole
// number is read whole: 1e3 is 1000 and taken. 2.5, 0x10, 5abc and 1e999 are no whole number,
// while 1e300 is a whole number that is out of range. Object names are checked against the scene
// objects the test sets up, and keywords against the list each message spells out.
const value_case cases[] = {
    // Scale.
    {"SetScale(1e308)", "a scale above 0 and at most 2e+13 was expected"},
    {"SetScale(nan)", "a number or a scale preset (10MKM, 1AU ... 10GLY) was expected"},
    {"SetScale(-1)", "a scale above 0 and at most 2e+13 was expected"},
    {"SetScale(0)", "a scale above 0 and at most 2e+13 was expected"},
    {"ChangeScale(1e14)", "a scale above 0 and at most 2e+13 was expected"},
    // Dates and times.
    {"SetDateTime(2026/13/45 25:61:99 0)", "a month from 1 to 12 was expected"},
    {"SetDateTime(2026/2/29 12:00:00 0)", "a day from 1 to 28 of that month was expected"},
    {"SetDateTime(2026/1/1 24:00:00 0)",
     "a time of day was expected: hours 0 to 23, minutes 0 to 59, seconds from 0 to below 60"},
    {"SetDateTime(2026/1/1 0:00:00 nan)",
     "the zone: a time zone in hours east of UT from -14 to 14 was expected"},
    {"SetDateTime(2026/1/1 0:00:00 15)",
     "the zone: a time zone in hours east of UT from -14 to 14 was expected"},
    {"SetDateTime(5000/1/1 0:00:00 0)", "a date the ephemerides serve (3000 BC to 3000 AD) was expected"},
    {"SetDateTime(2026/1/1)",
     "a date and time year/month/day hours:minutes:seconds, then the zone in hours or nothing, was expected"},
    {"SetJDTT(nan)", "a number was expected"},
    {"SetJDTT(abc)", "a number was expected"},
    {"SetJDTT(inf)", "a number was expected"},
    {"SetJDTT(1e12)",
     "a Julian date (TT) the ephemerides serve from 625295 to 2816795 (3000 BC to 3000 AD) was expected"},
    {"SetJDUT(-5)",
     "a Julian date (TT) the ephemerides serve from 625295 to 2816795 (3000 BC to 3000 AD) was expected"},
    {"SetJDUT(now)", "a Julian date was expected"},
    {"SetTime(12:60:00)",
     "a time of day was expected: hours 0 to 23, minutes 0 to 59, seconds from 0 to below 60"},
    {"SetTime(12:00:60)",
     "a time of day was expected: hours 0 to 23, minutes 0 to 59, seconds from 0 to below 60"},
    {"SetTime(noon)", "a time of day hours:minutes:seconds was expected"},
    {"SetDate(2023/2/29)", "a day from 1 to 28 of that month was expected"},
    {"SetDate(1500/2/29)", ""},  // a leap day of the Julian calendar: taken
    {"SetDate(2024/0/1)", "a month from 1 to 12 was expected"},
    {"SetDate(today)", "a date year/month/day was expected"},
    {"SetTimeZoneDT(nan)", "a number was expected"},
    {"SetTimeZoneDT(15)", "a time zone in hours east of UT from -14 to 14 was expected"},
    {"AdvanceTimeStep(100001)", "a number of time steps from -100000 to 100000 was expected"},
    {"AdvanceTimeStep(x)", "a whole number was expected"},
    // A whole-number value written with an exponent or a fraction is read whole, not by its first digits.
    {"AdvanceTimeStep(1e300)", "a number of time steps from -100000 to 100000 was expected"},
    {"AdvanceTimeStep(-2e5)", "a number of time steps from -100000 to 100000 was expected"},
    {"AdvanceTimeStep(99999999999)", "a number of time steps from -100000 to 100000 was expected"},
    {"AdvanceTimeStep(2.5)", "a whole number was expected"},
    {"AdvanceTimeStep(1e999)", "a whole number was expected"},
    {"AdvanceTimeStep(1e3)", ""},
    // Nor is it read by its leading digits when more follows them.
    {"AdvanceTimeStep(0x10)", "a whole number was expected"},
    {"AdvanceTimeStep(5abc)", "a whole number was expected"},
    {"SetJDTT(2451545.0xyz)", "a number was expected"},
    {"SetOutputFramesParams(Width: 1e3)", ""},
    {"SetOutputFramesParams(Width: 640px)", "Width: a whole number was expected"},
    {"SetOutputFramesParams(FPS: 29.97fps)", "FPS: a number was expected"},
    {"SetNumOfExtraRotation(1.5e3)", "a number of extra turns from -1000 to 1000 was expected"},
    {"AdvanceTime(2 fortnights)",
     "a time span was expected: a number of seconds, or one with a unit s, m, h or d"},
    // Transitions and speeds.
    {"SetNumOfExtraRotation(1001)", "a number of extra turns from -1000 to 1000 was expected"},
    {"SetNumOfExtraRotationHead(-1001)", "a number of extra turns from -1000 to 1000 was expected"},
    {"SetTransitionParams(DT1: -1)", "DT1: a duration in seconds of at least 0 was expected"},
    {"SetSpeedFactor(20)", "a speed factor from 0.1 to 10 was expected"},
    {"SetSpeedFactor(0)", "a speed factor from 0.1 to 10 was expected"},
    {"SetMWBrightness(-1)", "a brightness factor of at least 0 was expected"},
    {"SetHAlphaBrightness(-0.5)", "a brightness factor of at least 0 was expected"},
    // The view.
    {"SetPlanetariumAzimuth(inf)", "a number was expected"},
    {"SetPlanetariumLatitude(91)", "an altitude in degrees from -90 to 90 was expected"},
    {"SetPlanetariumAzimuthLanding(nan)", "a number was expected"},
    {"SetPlanetariumLatitudeLanding(-95)", "an altitude in degrees from -90 to 90 was expected"},
    {"SetPlanetariumAngle(0)", "a view angle in degrees above 0 and below 360 was expected"},
    {"SetPlanetariumAngle(360)", "a view angle in degrees above 0 and below 360 was expected"},
    {"SetPlanetariumView(Azimuth: 10, Latitude: 95)",
     "Latitude: an altitude in degrees from -90 to 90 was expected"},
    {"SetPlanetariumView(Tilt: 3)",
     "\"Tilt: 3\" is no item of it; Azimuth: number, Latitude: number, AzimuthLanding: number, "
     "LatitudeLanding: number, ViewAngle: number were expected"},
    {"SetOrientation(0, 0, 0, 0)", "an orientation, four finite numbers w, x, y, z not all 0, was expected"},
    {"SetHeadOrientation(1, 0, 0)", "four numbers w, x, y, z separated by commas were expected"},
    {"SetOrientationFrom(EARTH, abc)", "an angle in degrees was expected, not \"abc\""},
    {"SetOrientationFrom(SUO)", "no object is named \"SUO\""},
    {"SetOrientationFrom(SUN, 1e308, -400)",
     "the turn toward the Sun: an angle in degrees from 0 to 180 was expected, not \"1e308\""},
    {"SetOrientationFrom(SUN, -10)",
     "the turn toward the Sun: an angle in degrees from 0 to 180 was expected, not \"-10\""},
    {"SetOrientationFrom(SUN, 0, -400)",
     "the raise toward the ecliptic's north: an angle in degrees from 0 to 180 was expected, not \"-400\""},
    {"SetOrientationFrom(SUN, 180, 180, EARTH)", ""},
    {"SetLonLat(400, 0)", "a longitude from -360 to 360 and a latitude from -90 to 90 degrees were expected"},
    {"SetLonLat(10, 95)", "a longitude from -360 to 360 and a latitude from -90 to 90 degrees were expected"},
    {"SetTarget(SUO)", "no object is named \"SUO\"; an object key was expected"},
    // Items of the lists that hold numbers.
    {"SetSubtitle(\"Text: Hello\", \"Y: nan\")", "Y: a number was expected"},
    {"SetSubtitle(\"Size: -1\")", "Size: a size of at least 0 was expected"},
    {"SetSubtitle(\"X: left\")", "X: a number was expected"},
    {"SetPlace(ObjectKey: SAT_E_MOON, PlaceKey: P, Lat: 100)",
     "Lat: a latitude in degrees from -90 to 90 was expected"},
    {"SetPlace(ObjectKey: SAT_E_MOON, PlaceKey: P, Lon: inf)", "Lon: a number was expected"},
    {"SetAllPlaces(ObjectKey: SAT_E_MOON, R1: -0.1)", "R1: a radius of at least 0 was expected"},
    {"SetOutputFramesParams(Width: 0)", "Width: a width in pixels from 1 to 16384 was expected"},
    {"SetOutputFramesParams(H: 100000)", "H: a height in pixels from 1 to 16384 was expected"},
    {"SetOutputFramesParams(W: wide)", "W: a whole number was expected"},
    {"SetOutputFramesParams(NumDigits: 11)", "NumDigits: a number of digits from 0 to 10 was expected"},
    {"SetOutputFramesParams(FPS: 0)", "FPS: frames per second of at least 0.001 was expected"},
    {"SetSubtitle(\"Type: Banner\")", "Type: one of Window, Front, ObjectLabel was expected"},
    {"SetSubtitle(\"Text: Hi\", \"Color: white\")",
     "Color: a colour #RRGGBB or #RRGGBBAA (hexadecimal) was expected"},
    {"SetPlace(ObjectKey: SAT_E_MOON, PlaceKey: P, Display: yes)",
     "Display: one of True, False was expected"},
    {"SetOutputFramesParams(OutputType: FISHEYE)",
     "OutputType: one of NORMAL, DOME_MASTER, CUBE, EQUIRECTANGULAR was expected"},
    {"SetColors(OrbitPlanet: #FF0000, OrbitSatellite: red)",
     "\"OrbitSatellite: red\": a colour key, a colon and a colour #RRGGBB or #RRGGBBAA were expected"},
    {"CopyKeyGroup(ASTERISM_ALL)", "a key group to copy and the one to copy it to were expected"},
    // Keywords and modes.
    {"StartAnimation(10MKM)", "one of ANIMATION_CREDITS, ANIMATION_TITLE, ANIMATION_THEME was expected"},
    {"SetTitlePage(FASTER)", "one of TITLE_PAGE_CREDITS, TITLE_PAGE_ATTENTION, TITLE_PAGE_TITLE, "
                             "TITLE_PAGE_THEME, TITLE_PAGE_NONE was "
                             "expected"},
    {"EnterSubMode(1AU)", "one of SUBMODE_NORMAL, SUBMODE_SETTING, SUBMODE_MENU, SUBMODE_SEQUENCE, "
                          "SUBMODE_POINTER, SUBMODE_IMAGE, "
                          "SUBMODE_3D_CHART, SUBMODE_BLACKOUT was expected"},
    {"ChangeStarBrightness(FASTER)", "one of BRIGHTEN, DARKEN, DEFAULT was expected"},
    {"ChangeMWBrightness(UP)", "one of BRIGHTEN, DARKEN, DEFAULT was expected"},
    {"ChangeHAlphaBrightness(SLOWER)", "one of BRIGHTEN, DARKEN, DEFAULT was expected"},
    {"ChangeSpeed(BRIGHTEN)", "one of DEFAULT, FASTER, SLOWER was expected"},
    {"Open3DChart(3D_CHART_STARS)",
     "one of 3D_CHART_PLANETS, 3D_CHART_TNOS, 3D_CHART_STAR_COLOR was expected"},
    {"SetTimeStep(2HOUR)",
     "one of 1SEC, 10SEC, 1MIN, 10MIN, 1HOUR, 4HOUR, 1SIDERIAL_DAY, 1DAY, 1WEEK, 1MONTH, 1YEAR, 10YEAR, "
     "100YEAR was expected"},
    {"SetMode(ATMOSPHERE, ATMOSPHERE_DOUBLE)",
     "one of ATMOSPHERE_NONE, ATMOSPHERE_SINGLE, ATMOSPHERE_MULTIPLE was expected"},
    {"SetMode(TIMESTEP, 1DAY)", "no mode is named \"TIMESTEP\"; one of MODE_MAIN, MODE_SUBMODE,"},
    {"SetMainMode(MODE_MAIN_SKY)", "one of MODE_MAIN_PLANETARIUM, MODE_MAIN_SPACE was expected"},
    {"SetPresentTime(now)", "no argument was expected"},
    {"SetSubtitle(\"Text: open, Y: 3)", "a string is left open: a closing \" was expected"},
    // Settings: the geometry.
    {"[Configuration]\nNearZ=-1", "[Configuration] NearZ=-1 is not above 0; the built-in value 30 is used"},
    {"[Configuration]\nNearZ=30000",
     "[Configuration] NearZ=30000 breaks the order of the depth ranges (NearZ below MidZ - OverlapZ, MidZ "
     "below "
     "FarZ); the built-in NearZ, MidZ, FarZ and OverlapZ (30, 25000, 2e+09, 500) are used"},
    {"[Configuration]\nFarZ=100", "[Configuration] FarZ=100 is not above MidZ 25000;"},
    {"[Configuration]\nMidZ=0", "[Configuration] MidZ=0 is not above 0;"},
    {"[Configuration]\nOverlapZ=-1", "[Configuration] OverlapZ=-1 is below 0;"},
    {"[Configuration]\nScreenZ=0", "[Configuration] ScreenZ=0 is not above 0;"},
    {"[Configuration]\nScreenW=-5", "[Configuration] ScreenW=-5 is not above 0;"},
    {"[Configuration]\nObjZ=-300", "[Configuration] ObjZ=-300 is not above -217.3"},
    {"[Configuration]\nEyeDist=-1", "[Configuration] EyeDist=-1 is below 0;"},
    {"[Configuration]\nEyeDist=inf", "[Configuration] EyeDist=inf is out of range;"},
    {"[Configuration]\nTitleWidthRatio=0", "[Configuration] TitleWidthRatio=0 is not above 0;"},
    {"[Configuration]\nFadeAngleFactor=-1", "[Configuration] FadeAngleFactor=-1 is below 0;"},
    {"[Sun]\nGlareSize=-1", "[Sun] GlareSize=-1 is below 0;"},
    {"[Network]\nMaxArchiveSize=1", "[Network] MaxArchiveSize=1 is below 65536; 65536 is used"},
    {"[Network]\nPort=99999", "[Network] Port=99999 is above 65535; the built-in value 50004 is used"},
    {"[Network]\nPort=-1", "[Network] Port=-1 is below 0; the built-in value 50004 is used"},
    {"[Window]\nWinW=0", "[Window] WinW=0 is below 1;"},
    // The dome and the captures.
    {"[DomeMaster]\nBufferSize=100", "[DomeMaster] BufferSize=100 is below 128; 128 is used"},
    {"[DomeMaster]\nCaptureSize=20000", "[DomeMaster] CaptureSize=20000 is above 10000; 10000 is used"},
    {"[DomeMaster]\nMeshNum=0", "[DomeMaster] MeshNum=0 is below 1;"},
    {"[DomeMaster]\nDistortionMapN=1", "[DomeMaster] DistortionMapN=1 is below 2;"},
    {"[DomeMaster]\nDomeR=-1", "[DomeMaster] DomeR=-1 is not above 0; 1 is used"},
    {"[DomeMaster]\nElevationAngle=100", "[DomeMaster] ElevationAngle=100 is above 90;"},
    {"[DomeMaster]\nElevationAnglePlanetarium=-91",
     "[DomeMaster] ElevationAnglePlanetarium=-91 is below -90;"},
    {"[DomeMaster]\nCameraRotationAngle=400", "[DomeMaster] CameraRotationAngle=400 is above 360;"},
    {"[DomeMaster]\nAmplificationFactor=0", "[DomeMaster] AmplificationFactor=0 is not above 0;"},
    {"[DomeMaster]\nLineWidthFactor=0", "[DomeMaster] LineWidthFactor=0 is not above 0;"},
    {"[DomeMaster]\nLabelSizeFactor=-1", "[DomeMaster] LabelSizeFactor=-1 is not above 0;"},
    {"[DomeMaster]\nProjOffsetX=inf", "[DomeMaster] ProjOffsetX=inf is out of range;"},
    {"[DomeMaster]\nProjOffsetY=1e99", "[DomeMaster] ProjOffsetY=1e99 is out of range;"},
    {"[DomeMaster]\nProjOffsetZ=-inf", "[DomeMaster] ProjOffsetZ=-inf is out of range;"},
    {"[DomeMaster]\nProjElevAngle=95", "[DomeMaster] ProjElevAngle=95 is above 90;"},
    {"[DomeMaster]\nProjAzimuth=-400", "[DomeMaster] ProjAzimuth=-400 is below -360;"},
    {"[DomeMaster]\nProjSlue=400", "[DomeMaster] ProjSlue=400 is above 360;"},
    {"[DomeMaster]\nProjViewAngle=0", "[DomeMaster] ProjViewAngle=0 is not above 0;"},
    {"[DomeMaster]\nUseDomeIntersection=1\nIntersectionElevAngle=91",
     "[DomeMaster] IntersectionElevAngle=91 is above 90;"},
    {"[DomeMaster]\nUseDomeIntersection=1\nIntersectionAzimuth=-361",
     "[DomeMaster] IntersectionAzimuth=-361 is below -360;"},
    {"[DomeMaster]\nShiftX=nan", "[DomeMaster] ShiftX=nan is out of range;"},
    {"[DomeMaster]\nShiftY=1e40", "[DomeMaster] ShiftY=1e40 is out of range;"},
    {"[CaptureCubeMap]\nCaptureSize=10", "[CaptureCubeMap] CaptureSize=10 is below 16; 16 is used"},
    {"[CaptureCubeMap]\nAmplificationFactor=0", "[CaptureCubeMap] AmplificationFactor=0 is not above 0;"},
    {"[CaptureCubeMap]\nLineWidthFactor=1000",
     "[CaptureCubeMap] LineWidthFactor=1000 is above 100; 100 is used"},
    {"[CaptureCubeMap]\nLabelSizeFactor=0", "[CaptureCubeMap] LabelSizeFactor=0 is not above 0;"},
    {"[Movie]\nFadingDuration=-1", "[Movie] FadingDuration=-1 is below 0;"},
    // Performance, the date, the mouse, the gamepad and its inertia.
    {"[Performance]\nSpeed=0", "[Performance] Speed=0 is not above 0; the built-in value 1 is used"},
    {"[Performance]\nGalaxyRayNum=10", "[Performance] GalaxyRayNum=10 is below 500; 500 is used"},
    {"[Performance]\nGalaxyRayStepLength=0.5", "[Performance] GalaxyRayStepLength=0.5 is below 1; 1 is used"},
    {"[Performance]\nGalaxyStarNum=-1", "[Performance] GalaxyStarNum=-1 is below 0; 0 is used"},
    {"[Performance]\nTextureReduction=32", "[Performance] TextureReduction=32 is above 16; 16 is used"},
    {"[Performance]\nDistantGalaxyThinning=11",
     "[Performance] DistantGalaxyThinning=11 is above 10; 10 is used"},
    {"[Performance]\nChangeViewAnimationSpeed=20",
     "[Performance] ChangeViewAnimationSpeed=20 is above 10; 10 is used"},
    {"[Display]\nMagFactor=0", "[Display] MagFactor=0 is not above 0;"},
    {"[Date]\nDispDuration=-1", "[Date] DispDuration=-1 is below 0;"},
    {"[Date]\nFadeDuration=-1", "[Date] FadeDuration=-1 is below 0;"},
    {"[Date]\nInputPause=20", "[Date] InputPause=20 is above 10; 10 is used"},
    {"[Date]\nPosY=inf", "[Date] PosY=inf is out of range;"},
    {"[Mouse]\nHideTimeout=-1", "[Mouse] HideTimeout=-1 is below 0;"},
    {"[Joystick]\nTimerInterval=0", "[Joystick] TimerInterval=0 is below 1; 1 is used"},
    {"[Joystick]\nAXIS_X=-1", "[Joystick] AXIS_X=-1 is below 0;"},
    {"[Joystick]\nAXIS_Z=500", "[Joystick] AXIS_Z=500 is above 127;"},
    {"[Joystick]\nBTN_TRI=200", "[Joystick] BTN_TRI=200 is above 127;"},
    {"[Joystick]\nBTN_LEFT=-3", "[Joystick] BTN_LEFT=-3 is below 0;"},
    {"[Joystick]\nPowerIndex=0", "[Joystick] PowerIndex=0 is not above 0;"},
    {"[Inertia]\nTrackballMass=0", "[Inertia] TrackballMass=0 is not above 0;"},
    {"[Inertia]\nTrackballFriction=-1", "[Inertia] TrackballFriction=-1 is below 0;"},
    {"[Inertia]\nPlntTrackballMass=-1", "[Inertia] PlntTrackballMass=-1 is not above 0;"},
    {"[Inertia]\nPlntTrackballFriction=-1", "[Inertia] PlntTrackballFriction=-1 is below 0;"},
    {"[Inertia]\nZoomLeverMass=0", "[Inertia] ZoomLeverMass=0 is not above 0;"},
    {"[Inertia]\nZoomLeverFriction=-2", "[Inertia] ZoomLeverFriction=-2 is below 0;"},
    // The bodies and the sky.
    {"[Lighting]\nAmbient=2", "[Lighting] Ambient=2 is above 1;"},
    {"[PointSize]\nMinorPlanets=0", "[PointSize] MinorPlanets=0 is not above 0;"},
    {"[PointSize]\nTNOs=-1", "[PointSize] TNOs=-1 is not above 0;"},
    {"[PointSize]\nOurGalaxyStars=0", "[PointSize] OurGalaxyStars=0 is not above 0;"},
    {"[PointSize]\nNearbyGalaxies=0", "[PointSize] NearbyGalaxies=0 is not above 0;"},
    {"[PointSize]\nDistantGalaxies=0", "[PointSize] DistantGalaxies=0 is not above 0;"},
    {"[PointSize]\nQSOs=0", "[PointSize] QSOs=0 is not above 0;"},
    {"[PlanetariumMode]\nDirectionAltitude=-100", "[PlanetariumMode] DirectionAltitude=-100 is below -90;"},
    {"[Earth]\nSpecular=-1", "[Earth] Specular=-1 is below 0;"},
    {"[Earth]\nShininess=-1", "[Earth] Shininess=-1 is below 0;"},
    {"[Earth]\nAtmosphereIntensity=-1", "[Earth] AtmosphereIntensity=-1 is below 0;"},
    {"[Earth]\nAtmosphereIntensityPlanetarium=-1", "[Earth] AtmosphereIntensityPlanetarium=-1 is below 0;"},
    {"[Star]\nImagePowIndex=0", "[Star] ImagePowIndex=0 is not above 0;"},
    {"[Star]\nBrightness=-1", "[Star] Brightness=-1 is below 0;"},
    {"[Star]\nMaxVmag=40", "[Star] MaxVmag=40 is above 30;"},
    {"[MilkyWay]\nBrightness1=-1", "[MilkyWay] Brightness1=-1 is below 0;"},
    {"[MilkyWay]\nBrightness2=-1", "[MilkyWay] Brightness2=-1 is below 0;"},
    {"[MilkyWay]\nColorFactorR=-1", "[MilkyWay] ColorFactorR=-1 is below 0;"},
    {"[MilkyWay]\nColorFactorG=-1", "[MilkyWay] ColorFactorG=-1 is below 0;"},
    {"[MilkyWay]\nColorFactorB=-1", "[MilkyWay] ColorFactorB=-1 is below 0;"},
    {"[MilkyWay]\nH_AlphaBrightness1=-1", "[MilkyWay] H_AlphaBrightness1=-1 is below 0;"},
    {"[MilkyWay]\nH_AlphaBrightness2=-1", "[MilkyWay] H_AlphaBrightness2=-1 is below 0;"},
    {"[CMB]\nBrightness=-1", "[CMB] Brightness=-1 is below 0;"},
    {"[CMB]\nFadeR1=0", "[CMB] FadeR1=0 is not above 0;"},
    {"[CMB]\nFadeR2=0.5", "[CMB] FadeR2=0.5 is not above 0.85"},
    // Titles, texts, the logo and credits, the menus and the label sizes.
    {"[Title]\nTitleDuration=-1", "[Title] TitleDuration=-1 is below 0;"},
    {"[Title]\nTitleZPosIni=inf", "[Title] TitleZPosIni=inf is out of range;"},
    {"[CreditRoll]\nWidth=0", "[CreditRoll] Width=0 is not above 0;"},
    {"[CreditRoll]\nDY=nan", "[CreditRoll] DY=nan is out of range;"},
    {"[CreditRoll]\nDuration=-1", "[CreditRoll] Duration=-1 is below 0;"},
    {"[CreditRoll]\nAngle=100", "[CreditRoll] Angle=100 is above 90;"},
    {"[ObjectInfo]\nSize=0", "[ObjectInfo] Size=0 is not above 0;"},
    {"[Font]\nSize=0.05", "[Font] Size=0.05 is below 0.1; 0.1 is used"},
    {"[Font]\nCharPixelSize=4", "[Font] CharPixelSize=4 is below 8; 8 is used"},
    {"[Font]\nBmpSize=5000", "[Font] BmpSize=5000 is above 4096; 4096 is used"},
    {"[QUVO_Logo]\nSize=0", "[QUVO_Logo] Size=0 is below 0.001; 0.001 is used"},
    {"[QUVO_Logo]\nMargin=-1", "[QUVO_Logo] Margin=-1 is below 0;"},
    {"[OnScreenCredits]\nSize=-1", "[OnScreenCredits] Size=-1 is below 0.001; 0.001 is used"},
    {"[OnScreenCredits]\nMargin=-1", "[OnScreenCredits] Margin=-1 is below 0;"},
    {"[Menu]\nPosAngle=400", "[Menu] PosAngle=400 is above 360;"},
    {"[Menu]\nRotateAngle=-400", "[Menu] RotateAngle=-400 is below -360;"},
    {"[Menu]\nTextSize=0", "[Menu] TextSize=0 is not above 0;"},
    {"[Menu]\nCornerR=-1", "[Menu] CornerR=-1 is below 0;"},
    {"[Menu]\nBgAlpha=2", "[Menu] BgAlpha=2 is above 1;"},
    {"[Menu]\nBdWidth=-1", "[Menu] BdWidth=-1 is below 0;"},
    {"[Menu]\nBehindAlpha=-0.5", "[Menu] BehindAlpha=-0.5 is below 0;"},
    {"[Menu]\nFadingRate=0", "[Menu] FadingRate=0 is below 0.1; 0.1 is used"},
    {"[Menu]\nTriangleDy=inf", "[Menu] TriangleDy=inf is out of range;"},
    {"[Menu]\nFadingDuration=0", "[Menu] FadingDuration=0 is below 0.0001; 0.0001 is used"},
    {"[Color]\nObjectNameSize=0", "[Color] ObjectNameSize=0 is not above 0;"},
    {"[Color]\nSpecialObjectNameSize=0", "[Color] SpecialObjectNameSize=0 is not above 0;"},
    {"[Color]\nSatelliteNameSize=0", "[Color] SatelliteNameSize=0 is not above 0;"},
    {"[Color]\nDwarfPlanetNameSize=0", "[Color] DwarfPlanetNameSize=0 is not above 0;"},
    {"[Color]\nSmallObjectNameSize=0", "[Color] SmallObjectNameSize=0 is not above 0;"},
    {"[Color]\nLocationNameSize=0", "[Color] LocationNameSize=0 is not above 0;"},
    {"[Color]\nConstellationNameSize=0", "[Color] ConstellationNameSize=0 is not above 0;"},
    {"[Color]\nConstellationLineWidth=0", "[Color] ConstellationLineWidth=0 is not above 0;"},
    {"[Color]\nConstellationBoundaryWidth=0", "[Color] ConstellationBoundaryWidth=0 is not above 0;"},
    {"[Color]\nAsterismLineWidth=0", "[Color] AsterismLineWidth=0 is not above 0;"},
    {"[Color]\nScaleTextSize=0", "[Color] ScaleTextSize=0 is not above 0;"},
    {"[Color]\nScaleWidth=0", "[Color] ScaleWidth=0 is not above 0;"},
    {"[Color]\nOrbitWidth=0", "[Color] OrbitWidth=0 is not above 0;"},
    {"[Color]\nDateSize=0", "[Color] DateSize=0 is not above 0;"},
    {"[Color]\nDateAlpha=2", "[Color] DateAlpha=2 is above 1;"},
    {"[Color]\nQUVO_LogoAlpha=-1", "[Color] QUVO_LogoAlpha=-1 is below 0;"},
    {"[Color]\nOnScreenCreditsAlpha=1.5", "[Color] OnScreenCreditsAlpha=1.5 is above 1;"},
};

// Runs the call between gtest's CaptureStderr and GetCapturedStderr and returns everything written
// to standard error. The readers and the refused commands print their lines there.
std::string printed_by(const std::function<void()>& run) {
    testing::internal::CaptureStderr();
    run();
    return testing::internal::GetCapturedStderr();
}

// Counts newline characters, so a message must end in '\n' to count as a line, and two messages
// count as two.
size_t lines_in(const std::string& text) {
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(ValueLimits, EachValueACommandOrSettingCannotMeanIsNamedAndChangesNothing) {
    // SUN and EARTH name scene objects for the cases that look objects up. SUO is neither, which
    // the "no object is named" cases rely on.
    const named_scene_objects objects{{"SUN", "EARTH"}};
    // The files below are opened by relative name, yet the settings message is expected to name
    // them under scratch.path(). So while this object lives, those names resolve inside the
    // scratch directory.
    const scratch_directory scratch("kvl_value_limits");
    for (const value_case& c : cases) {
        // The trace names the case text, so a failure points straight at its table entry.
        SCOPED_TRACE(c.text);
        // A settings text begins with its section header, such as "[Network]"; no command line in
        // the table begins with '['.
        if (c.text.front() == '[') {
            // The temporary stream is closed at the end of the statement, so the file is complete
            // on disk before read_settings opens it.
            std::ofstream("given.ini") << c.text << "\n";
            const std::string printed = printed_by([] { read_settings("given.ini"); });
            const std::string line = std::to_string(std::count(c.text.begin(), c.text.end(), '\n') + 1);
            // The message names the file by its full path in the scratch directory, not by the
            // relative name it was opened with.
            const std::string path = (scratch.path() / "given.ini").string();
            // rfind with position 0 can only match at the start, so this is a starts-with test:
            // the message must begin with path:line: and the expected text, and anything may
            // follow.
            EXPECT_EQ(printed.rfind(path + ":" + line + ": " + c.expected, 0), 0u) << printed;
            // Exactly one line is allowed per bad value; a second message, or one without its
            // newline, fails.
            EXPECT_EQ(lines_in(printed), 1u) << printed;
            // Each settings message ends by saying what is used in place of the value: a bound, as
            // in "65536 is used", or the built-in value. NearZ=30000 breaks the order of the depth
            // ranges and brings back all four built-in depths. This check holds even where the
            // expected text stops at ';'.
            EXPECT_NE(printed.find(" used\n"), std::string::npos) << printed;
            continue;
        }
        // Emptying the program slot first drops the set V of an earlier case, so
        // lookup_command_set("V") below answers for this case alone.
        clear_command_set_slot(PROGRAM_SLOT);
        std::ofstream("values.kvd") << "DefCommandSet[V]\n\t" << c.text << "\n";
        // Reading the file defines the set in PROGRAM_SLOT; the checks after the loop show that
        // nothing in it ran.
        const std::string printed = printed_by([] { read_command_def_file("values.kvd", PROGRAM_SLOT); });
        // An accepted value, such as SetDate(1500/2/29) or AdvanceTimeStep(1e3), prints nothing,
        // and the set V with its one command is kept.
        if (c.expected.empty()) {
            // The comparison is whole: not even a warning may be printed for a taken value.
            EXPECT_EQ(printed, "");
            EXPECT_TRUE(lookup_command_set("V"));
            continue;
        }
        // The message quotes the command as written before the expected text. So SetScale(1e308)
        // appears with that text, unlike the issued commands of the next test, whose values are
        // printed back as numbers such as 1e+308.
        EXPECT_EQ(printed.rfind("values.kvd:2: " + c.text + ": " + c.expected, 0), 0u) << printed;
        EXPECT_EQ(lines_in(printed), 1u) << printed;
        EXPECT_FALSE(lookup_command_set("V")) << "a set of no command is not kept";
    }
    // Across the whole table, reading the files ran no effect and queued nothing to send, whether
    // a value was taken or refused.
    EXPECT_TRUE(take_effects().empty());
    EXPECT_TRUE(send_queue_empty());
}

// Issued in code, by a key or a peer, a value a command cannot take is refused when it runs, with one
// line naming the command; nothing runs and nothing is sent.
TEST_F(ValueLimits, ACommandIssuedWithAValueItCannotTakeIsRefusedWhenItRuns) {
    // A quiet NaN, captured by the lambda that issues COMMAND_SET_TIME with it.
    const double nan = std::nan("");
    // Each entry issues one command through exec_command and gives the whole of standard error
    // expected from it. That is one line naming the command in script form with its value, then
    // the reason, then "; refused, nothing changed".
    const struct {
        std::function<void()> issue;
        std::string line;
    } issued[] = {
        {[] { exec_command(COMMAND_SET_SCALE, 1e308); },
         "SetScale(1e+308): a scale above 0 and at most 2e+13 was expected; refused, nothing changed\n"},
        {[nan] { exec_command(COMMAND_SET_TIME, nan); },
         "SetJDTT(nan): a Julian date (TT) the ephemerides serve from 625295 to 2816795 (3000 BC to 3000 AD) "
         "was "
         "expected; refused, nothing changed\n"},
        {[] {
             // The parts print as they were given: 25, 61 and 99 appear unchanged in the message.
             exec_command(COMMAND_SET_TIME_OF_DAY, kvl_time_prm{25, 61, 99});
         },
         "SetTime(25:61:99): a time of day was expected: hours 0 to 23, minutes 0 to 59, seconds from 0 to "
         "below "
         "60; refused, nothing changed\n"},
        {[] {
             // Only the first bad part is named: the month 13, not the day 45.
             exec_command(COMMAND_SET_DATE, kvl_date_prm{2026, 13, 45});
         },
         "SetDate(2026/13/45): a month from 1 to 12 was expected; refused, nothing changed\n"},
        {[] { exec_command(COMMAND_SET_PLANETARIUM_LATITUDE, 200.0f); },
         "SetPlanetariumLatitude(200): an altitude in degrees from -90 to 90 was expected; refused, nothing "
         "changed\n"},
        {[] {
             // Four zeros are refused, while the records test's {0, 0, 2, 0} is taken; an
             // orientation needs a non-zero part.
             exec_command(COMMAND_SET_ORIENTATION, quaternion<double>{0, 0, 0, 0});
         },
         "SetOrientation(0, 0, 0, 0): an orientation, four finite numbers w, x, y, z not all 0, was "
         "expected; "
         "refused, nothing changed\n"},
        {[] {
             // Only the first angle, 1e308, is named, although -400 is out of range as well.
             exec_command(COMMAND_SET_ORIENTATION_FROM, std::vector<std::string>{"SUN", "1e308", "-400"});
         },
         "SetOrientationFrom(SUN, 1e308, -400): the turn toward the Sun: an angle in degrees from 0 to 180 "
         "was "
         "expected, not \"1e308\"; refused, nothing changed\n"},
        {[] {
             // One unknown name refuses the whole list, so SUN_DISP is not set either.
             exec_command(COMMAND_SWITCH_SET, std::vector<std::string>{"SUN_DISP", "STARDISP"});
         },
         "SwitchSet(SUN_DISP, STARDISP): \"STARDISP\" is neither a switch nor a key group; switch names were "
         "expected; refused, nothing changed\n"},
    };
    // Needed by SetOrientationFrom(SUN, ...), whose refusal is then about the angle and not about
    // the object.
    const named_scene_objects objects{{"SUN", "EARTH"}};
    // With the controller role an accepted command would queue a record to send; the empty queue
    // after each refused one shows nothing was sent.
    const scoped_machine_role controller(machine_role::controller);
    // COMMAND_SET_TIME is reported under the script name SetJDTT. Its NaN gets the Julian-date
    // range message, whereas the same NaN in a script line is refused earlier because it is not a
    // number. 200.0f is printed as 200.
    for (const auto& c : issued) {
        // The comparison is exact: the whole output must be the one line, newline included.
        EXPECT_EQ(printed_by(c.issue), c.line);
        // No effect runs for a refused command, not even part of one.
        EXPECT_TRUE(take_effects().empty()) << c.line;
        EXPECT_TRUE(send_queue_empty()) << c.line;
    }
    // The scale still holds the 100 it had before the refused SetScale.
    EXPECT_EQ(world.scale, 100) << "the scale as it was";
}

}  // namespace
