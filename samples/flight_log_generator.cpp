// Simulates turbine jet sessions (start-up, taxi, circuits, landing, cool-down) and writes them as recorder logs.
#include "flight_log_generator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <random>
#include <string_view>
#include <system_error>

namespace samples {
namespace {

constexpr double kGravity = 9.81;
constexpr double kPi = std::numbers::pi;
constexpr std::string_view kHeader =
    "Date,Time,Cycle,RPM,EGT,Pump,Throttle,EcuBat,RxBat,Fuel,BaroAlt,G,Airspeed,Longitude,Latitude,"
    "GPS Speed,GPS Height,Notes";
// The literal is split after \xBA because a hex escape takes in every hex digit that follows, and
// the zeros of the minutes would become part of it.
constexpr std::string_view kNoFixLongitude =
    "000\xBA"
    "00.0000E";
constexpr std::string_view kNoFixLatitude =
    "00\xBA"
    "00.0000N";
// One session: recorder switched on, one flight, recorder left running while the engine cools.
constexpr double kMaxSessionSeconds = 1560.0;
// Time the pilot needs from the decision to land until the recorder may stop.
constexpr double kLandingReserveSeconds = 210.0;
constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

// The standard distributions are not the same on every library, so the noise is built on the raw engine.
class Noise {
 public:
  explicit Noise(std::seed_seq& seeds) : m_engine(seeds) {}
  // Dropping 8 of the 32 bits leaves 24, and dividing by 2^24 gives a value from 0 up to but not
  // including 1, exactly representable in a double.
  double uniform() { return static_cast<double>(m_engine() >> 8) * (1.0 / 16777216.0); }
  double range(double low, double high) { return low + (high - low) * uniform(); }
  bool chance(double probability) { return uniform() < probability; }
  // Sum of three 10-bit uniforms cut from one draw: bell-shaped, unit spread, bounded at +-3.
  double gauss() {
    const std::uint32_t bits = m_engine();
    // The sum runs from 0 to 3069, so the result runs from -3 to about 2.994. Three uniforms have
    // a variance of 3/12, a spread of 0.5, which the final doubling turns into 1.
    const auto sum = (bits & 0x3ffu) + ((bits >> 10) & 0x3ffu) + ((bits >> 20) & 0x3ffu);
    return (static_cast<double>(sum) * (1.0 / 1024.0) - 1.5) * 2.0;
  }

 private:
  std::mt19937 m_engine;
};

struct Vec {
  double x = 0.0;  // metres east of the runway centre
  double y = 0.0;  // metres north
};

double length(Vec v) { return std::hypot(v.x, v.y); }

// Days since 1970-01-01 to a civil date and back (proleptic Gregorian).
struct CivilDate {
  int year, month, day;
};

// Counts years from March, so that a leap day falls at the end of its year and the month lengths
// follow one formula. For 2016-04-16: era 5, year 16 of the era, day 46 of the year, day 5890 of
// the era, and 5 * 146097 + 5890 - 719468 = 16907.
long daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Runs the same steps backwards: 16907 becomes day 5890 of era 5, then year 16, day 46, and mp =
// 1, which counts from March and so means April; the day comes out as 16. January and February
// belong to the March year before, hence the year added at the end.
CivilDate civilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// Builds one line in a small buffer and appends it to the text whole; numbers are written without locale.
class LineWriter {
 public:
  explicit LineWriter(std::string& out) : m_out(out) {}

  void text(std::string_view s) {
    if (s.empty()) return;  // an empty view may carry no pointer, which memcpy must not get
    // Text that does not fit first pushes out what is buffered, which keeps the order. A piece
    // longer than the whole buffer then goes straight to the output.
    if (s.size() > room()) {
      spill();
      if (s.size() > room()) {
        m_out.append(s);
        return;
      }
    }
    std::memcpy(m_p, s.data(), s.size());
    m_p += s.size();
  }
  void comma() {
    ensure(1);
    *m_p++ = ',';
  }
  void endLine() {
    ensure(2);
    *m_p++ = '\r';
    *m_p++ = '\n';
    // After a line nothing stays in the buffer. The flush in generate() depends on this: it may
    // write out and clear the output string between rows without splitting or reordering a row.
    spill();
  }

  void integer(long long value) {
    ensure(24);
    m_p = std::to_chars(m_p, m_p + 24, value).ptr;
  }

  // Fixed decimals, rounded half away from zero; never "-0.00".
  void fixed(double value, int decimals) {
    // The table limits decimals to 0 through 3.
    static constexpr std::array<long long, 4> kScale{1, 10, 100, 1000};
    ensure(32);
    // Rounding comes before the sign test: -0.004 with two decimals scales to 0 and is written as
    // 0.00, while -1.256 scales to -126 and is written as -1.26.
    long long scaled = std::llround(value * static_cast<double>(kScale[decimals]));
    if (scaled < 0) {
      *m_p++ = '-';
      scaled = -scaled;
    }
    m_p = std::to_chars(m_p, m_p + 24, scaled / kScale[decimals]).ptr;
    if (decimals > 0) {
      *m_p++ = '.';
      padded(m_p, scaled % kScale[decimals], decimals);
    }
  }

  // Degrees, the Latin-1 degree sign, minutes with four decimals, hemisphere letter.
  void coordinate(double degrees, int degreeDigits, char positive, char negative) {
    ensure(24);
    const char hemisphere = degrees < 0 ? negative : positive;
    // Works in ten-thousandths of a minute, 600000 to the degree. 41.5083333 degrees is 24905000
    // units: 41 degrees, rest 305000, so 30.5000 minutes. Rounding before the split means that the
    // minutes cannot show as 60.0000.
    const long long tenThousandths = std::llround(std::fabs(degrees) * 600000.0);
    padded(m_p, tenThousandths / 600000, degreeDigits);
    *m_p++ = '\xBA';
    const long long rest = tenThousandths % 600000;
    padded(m_p, rest / 10000, 2);
    *m_p++ = '.';
    padded(m_p, rest % 10000, 4);
    *m_p++ = hemisphere;
  }

  void clock(long secondsOfDay) {
    ensure(8);
    padded(m_p, secondsOfDay / 3600, 2);
    *m_p++ = ':';
    padded(m_p, secondsOfDay / 60 % 60, 2);
    *m_p++ = ':';
    padded(m_p, secondsOfDay % 60, 2);
  }

  // Exactly digits characters, leading zeros; the value must fit.
  static void padded(char*& p, long long value, int digits) {
    // Fills from the last digit back and then moves the caller's pointer on. It does not look at
    // the room left, so the caller must have reserved it.
    for (int i = digits - 1; i >= 0; --i) {
      p[i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    p += digits;
  }

 private:
  std::size_t room() const { return static_cast<std::size_t>(m_line + sizeof m_line - m_p); }
  void ensure(std::size_t n) {
    if (n > room()) spill();
  }
  void spill() {
    m_out.append(m_line, m_p);
    m_p = m_line;
  }

  std::string& m_out;
  char m_line[384];
  char* m_p = m_line;
};

std::string dateText(long day) {
  const CivilDate c = civilFromDays(day);
  char buf[12];
  char* p = buf;
  LineWriter::padded(p, c.day, 2);
  *p++ = '/';
  LineWriter::padded(p, c.month, 2);
  *p++ = '/';
  // Day 16907 gives 16/04/16: eight characters, the year cut to its last two digits.
  LineWriter::padded(p, c.year % 100, 2);
  return std::string(buf, p);
}

// What one line reports.
struct Sample {
  double rpm = 0, egt = 0, pump = 0, throttle = 0, ecuBat = 0, rxBat = 0, fuel = 0;
  double baroAlt = 0, g = 1, airspeed = 0;
  // While this is false the four GPS values below stay at zero, and writeSample puts fixed no-fix
  // text in their columns.
  bool gpsFix = false;
  double lat = 0, lon = 0, gpsSpeed = 0, gpsHeight = 0;
  std::string_view note;
};

// The phases are passed in this order, one way. advancePhase() makes the changes except Airborne
// to Rollout, which fly() makes at touchdown; Postflight then lasts until the session's rows run
// out.
enum class Phase {
  Preflight,
  EngineStart,
  WarmUp,
  TaxiOut,
  LineUp,
  TakeoffRoll,
  Airborne,
  Rollout,
  TaxiBack,
  CoolIdle,
  Shutdown,
  Postflight
};

// Racetrack segments, in flying order: the pass along the runway, the turn away, the far leg, the turn back.
enum class Leg { Pass, TurnOut, Far, TurnIn };

// The airfield and the session's fixed choices, drawn once per session.
struct SessionPlan {
  double seconds = 0;  // recorder running time
  double dt = 0.5;
  double fieldLat = 0, fieldLon = 0, fieldElevation = 0;
  // Unit vectors at right angles: fieldPoint() and alongOf() convert distances with them and do
  // not normalise.
  Vec axis, side;           // take-off direction and the side of the circuits
  double runwayHalf = 150;  // half the runway length
  double passHalf = 300;    // half the length of the straight legs
  Vec pit;
  double ambient = 22;
  double rpmIdle = 35000, rpmMax = 145000;
  double egtIdle = 460, egtFull = 640, egtStartPeak = 700;
  double ecuFull = 8.3, rxBase = 5.9;
  double gpsLockAt = 10, gpsBias = 0;
  double preflightSeconds = 120;
  double warmUpSeconds = 20;
  double windX = 0, windY = 0;
  double reserveFraction = 0.25;
};

// Steps one session sample by sample. The pilot's choices and the sensors' noise come from two streams, so a
// run without sensors (to measure the fuel) flies exactly the same flight.
class SessionSimulator {
 public:
  // The plan is held by reference and must outlive the simulator. The pilot's stream is drawn from
  // here on, radius first and then rotation speed, so a changed order of draws changes the flight
  // that a seed gives.
  SessionSimulator(const SessionPlan& plan, std::seed_seq& pilotSeeds, std::seed_seq& sensorSeeds)
      : m_plan(plan), m_noise(pilotSeeds), m_sensor(sensorSeeds) {
    m_egt = plan.ambient;
    m_pos = plan.pit;
    m_turnRadius = nextRadius();
    m_rotateSpeed = m_noise.range(29.0, 33.0);
    // The step length is fixed for a session, so the lag factors are worked out once. With dt =
    // 0.5, lag(0.35) is 1 - exp(-1.43), about 0.76: the filter closes 76 % of the gap per sample.
    m_gAlpha = lag(0.35);
    m_lagSpoolSlow = lag(1.9);
    m_lagSpoolUp = lag(1.1);
    m_lagSpoolDown = lag(0.9);
    m_lagEgt = lag(1.6);
    m_cosLat = std::cos(plan.fieldLat * kPi / 180.0);
  }

  // Share of the gap a first-order lag of time constant tau closes in one sample.
  double lag(double tau) const { return 1.0 - std::exp(-m_plan.dt / tau); }

  void setTank(double millilitres) { m_tank = millilitres; }
  double burned() const { return m_burned; }

  // One sample period of flight; the sensors are read when s is given.
  void step(Sample* s) {
    // Order matters here: the throttle is chosen from the last step's state, the engine answers
    // it, the motion uses the new rpm, and the phase changes last. Sensors are read after that, so
    // a note set by a phase change lands in the same sample. Time moves on at the end, which puts
    // the first sample at time 0.
    const double dt = m_plan.dt;
    m_note = {};
    double throttle = 0;
    double curvature = 0;
    double verticalAccel = 0;
    double brake = 0;
    m_starterOn = false;

    switch (m_phase) {
      case Phase::TaxiOut:
      case Phase::TaxiBack: throttle = taxiThrottle(brake); break;
      case Phase::TakeoffRoll: throttle = 100; break;
      case Phase::Airborne: throttle = flyThrottle(); break;
      case Phase::Rollout: brake = m_speed > 4 ? 3.2 : 0.0; break;
      default: break;
    }

    stepEngine(throttle);
    stepMotion(brake, curvature, verticalAccel);
    advancePhase();
    // The dry run passes null and skips this call. That leaves the flight unchanged because
    // sense() draws from m_sensor alone and nothing it updates is read by the engine, the motion
    // or the pilot.
    if (s) sense(*s, throttle, curvature, verticalAccel);

    m_time += dt;
    m_phaseTime += dt;
  }

 private:
  void sense(Sample& s, double throttle, double curvature, double verticalAccel) {
    // The accelerometer is filtered by the recorder; vibration grows with the engine and the ground roll.
    const double nv = 1.0 + verticalAccel / kGravity;
    // Sideways load is v^2 * k / g: 60 m/s on a 150 m radius gives 2.45, and with nv = 1 the total
    // is about 2.64 g. A push at -1.7 g makes nv = -0.7, and copysign carries that sign to the
    // total.
    const double nh = m_speed * m_speed * curvature / kGravity;
    const double gTrue = std::copysign(std::sqrt(nv * nv + nh * nh), nv);
    m_gFiltered += (gTrue - m_gFiltered) * m_gAlpha;
    const double vibration = m_rpm > 1000 ? 0.035 : 0.008;
    const double bump = (m_phase == Phase::TaxiOut || m_phase == Phase::TaxiBack || m_phase == Phase::TakeoffRoll ||
                         m_phase == Phase::Rollout)
                            ? 0.05
                            : 0.0;
    s.g = m_gFiltered + m_touchdownKick + (vibration + bump) * m_sensor.gauss();
    // The landing jolt fades to 30 % with each sample, whatever the sample period.
    m_touchdownKick *= 0.3;

    // Readings are in steps of 10 rpm, and a rotor below 800 rpm reads as stopped.
    s.rpm = m_rpm < 800 ? 0.0 : std::round((m_rpm + 60 * m_sensor.gauss()) / 10) * 10;
    s.egt = std::round(m_egt + (m_egt > 150 ? 2.5 : 0.4) * m_sensor.gauss());
    s.pump = std::max(0.0, m_pump + (m_pump > 0.05 ? 0.01 * m_sensor.gauss() : 0.0));
    s.throttle = std::round(throttle);
    s.fuel = std::max(0.0, std::round(m_tank - m_burned));

    const double sag = (m_starterOn ? 0.42 : 0.0) + 0.05 * m_pump;
    s.ecuBat = std::max(7.2, m_plan.ecuFull - 0.00011 * m_time - sag + 0.006 * m_sensor.gauss());
    const double servoLoad = std::min(1.0, std::fabs(m_gFiltered - 1.0) / 3.0);
    s.rxBat = m_plan.rxBase - 0.00002 * m_time - 0.07 * servoLoad + 0.006 * m_sensor.gauss();

    // The drift adds up from sample to sample, unlike the 0.15 noise on the next line, so the
    // height reading wanders slowly.
    m_baroDrift += 0.004 * m_sensor.gauss();
    s.baroAlt = m_alt + m_baroDrift + 0.15 * m_sensor.gauss();

    // Air velocity is ground velocity minus wind. At 30 m/s into a 5 m/s headwind it is 35 m/s, or
    // 126 km/h. Below 22 km/h the reading is zero.
    const Vec air{m_dir.x * m_speed - m_plan.windX, m_dir.y * m_speed - m_plan.windY};
    const double airKmh = length(air) * 3.6 + 1.2 * m_sensor.gauss();
    s.airspeed = airKmh < 22 ? 0.0 : std::round(airKmh);

    s.gpsFix = m_time >= m_plan.gpsLockAt;
    if (s.gpsFix) {
      // Each error keeps most of its last value, so the track wanders smoothly and does not jump
      // about. The sideways errors settle at a spread of 0.35 / sqrt(1 - 0.93^2), about 1 m, the
      // height error at about 1.6 m.
      m_gpsErrX = 0.93 * m_gpsErrX + 0.35 * m_sensor.gauss();
      m_gpsErrY = 0.93 * m_gpsErrY + 0.35 * m_sensor.gauss();
      m_gpsErrZ = 0.95 * m_gpsErrZ + 0.5 * m_sensor.gauss();
      // Metres become degrees. A degree of longitude shrinks with the cosine of the latitude,
      // which is taken once for the field because the flight stays close to it.
      s.lat = m_plan.fieldLat + (m_pos.y + m_gpsErrY) / 111132.95;
      s.lon = m_plan.fieldLon + (m_pos.x + m_gpsErrX) / (111319.49 * m_cosLat);
      const double gs = m_speed * 3.6;
      // A receiver at rest still shows a small speed, from 0 to 0.6 km/h.
      s.gpsSpeed = gs > 1.5 ? gs + 0.4 * m_sensor.gauss() : 0.6 * m_sensor.uniform();
      s.gpsHeight = m_plan.fieldElevation + m_plan.gpsBias + m_alt + m_gpsErrZ;
    }
    s.note = m_note;
  }

  // Used twice: as the time of the last keyframe in startSequence() and as the moment when
  // EngineStart ends.
  static constexpr double kStartSeconds = 48.0;
  static constexpr double kThrustAccel = 7.8;   // full-power thrust per mass, m/s2
  static constexpr double kDrag = 0.00122;      // parasitic drag per mass, 1/m
  static constexpr double kInducedDrag = 0.22;  // per (n^2 - 1), m/s2
  static constexpr double kRolling = 0.22;      // wheel friction on grass and tarmac, m/s2
  static constexpr double kArrived = 0.3;       // metres from the end of a taxi route

  static Vec add(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
  static Vec scale(Vec a, double k) { return {a.x * k, a.y * k}; }

  // Turns runway coordinates, metres along the take-off direction and metres towards the circuits,
  // into metres east and north.
  Vec fieldPoint(double along, double lateral) const {
    return add(scale(m_plan.axis, along), scale(m_plan.side, lateral));
  }
  Vec threshold() const { return fieldPoint(-m_plan.runwayHalf, 0.0); }
  // Touchdown is aimed 35 m past the threshold: with runwayHalf = 150 that is 115 m before the
  // runway centre.
  double touchdownAlong() const { return -m_plan.runwayHalf + 35.0; }

  double nextRadius() { return m_noise.range(125.0, 170.0); }
  // Two straights of 2 * passHalf and two half circles: 300 m and a radius of 150 m give 1200 +
  // 942 = 2142 m. It changes with m_turnRadius, which is redrawn for each lap.
  double lapLength() const { return 4 * m_plan.passHalf + 2 * kPi * m_turnRadius; }

  void enter(Phase next) {
    m_phase = next;
    // step() adds dt after the change, so the new phase's first step already sees m_phaseTime
    // equal to dt.
    m_phaseTime = 0;
  }

  double routeRemaining() const { return length(Vec{m_routeTo.x - m_pos.x, m_routeTo.y - m_pos.y}); }
  bool stoppedAtRouteEnd() const { return routeRemaining() < kArrived && m_speed < 0.5; }

  // The route is a straight line from the present position, so this must run before the taxi phase
  // takes its first step.
  void beginTaxi(Vec target) {
    m_routeFrom = m_pos;
    m_routeTo = target;
    m_routeDone = 0;
  }

  // Pilot on the ground: a burst of throttle to roll, brakes to hold walking pace.
  double taxiThrottle(double& brake) {
    const double remaining = routeRemaining();
    if (remaining < kArrived) {
      brake = 3.0;
      return 0;
    }
    // The wanted speed falls with the distance left: 4.5 m/s from 16 m out, 2.5 m/s at 8 m.
    // Between 1.0 below and 0.3 above it the pilot neither adds power nor brakes, which keeps the
    // two from fighting.
    const double target = std::min(4.5, 0.5 + remaining * 0.25);
    if (m_speed > target + 0.3) brake = std::min(2.5, (m_speed - target) * 1.5);
    if (m_speed < target - 1.0) return 18 + 4 * m_noise.uniform();
    return 0;
  }

  // Pilot in the air: holds the leg's speed and height, lowers the power for the approach.
  double flyThrottle() {
    // Speed, curvature and climb rate come from the step before, as fly() runs after the throttle
    // is set.
    const double nh = m_speed * m_speed * m_curvature / kGravity;
    const double n2 = 1.0 + nh * nh;
    // Power needed against drag, turning and climbing. Thrust goes with the square of rpm, hence
    // the root below. Level at 60 m/s needs 4.39 m/s2, 56 % of full thrust; that is 75 % of
    // rpmMax, about 108800 of 145000 rpm, and with idle at 35000 a throttle of 67 %.
    const double need = kDrag * m_targetSpeed * m_targetSpeed + kInducedDrag * (n2 - 1) +
                        kGravity * std::max(-0.1, m_vz / std::max(m_speed, 20.0));
    const double thrustFrac = std::clamp(need / kThrustAccel, 0.0, 1.0);
    const double rpmNeeded = m_plan.rpmMax * std::sqrt(thrustFrac);
    double thr = (rpmNeeded - m_plan.rpmIdle) / (m_plan.rpmMax - m_plan.rpmIdle) * 100.0;
    // Corrects the speed: each m/s too slow adds 9 % of throttle.
    thr += 9.0 * (m_targetSpeed - m_speed);
    if (m_climbingOut) thr = 100;
    thr = std::clamp(thr, 0.0, 100.0);
    // The pilot's hand trembles except near the stops, so full power and idle stay steady.
    if (thr > 2 && thr < 98) thr += 0.8 * m_noise.gauss();
    return std::clamp(thr, 0.0, 100.0);
  }

  void stepEngine(double throttle) {
    const double dt = m_plan.dt;
    const double idle = m_plan.rpmIdle;
    const double full = m_plan.rpmMax;
    bool fuelOn = true;
    switch (m_phase) {
      case Phase::Preflight:
      case Phase::Postflight:
        fuelOn = false;
        m_rpm = 0;
        m_pump = 0;
        m_egt += (m_plan.ambient - m_egt) * (1 - std::exp(-dt / 150.0));
        return;
      case Phase::EngineStart:
        // The keyframes set rpm, EGT and pump outright, so the lag model further down must not run
        // in this phase.
        startSequence();
        m_burned += m_pump * 0.6 * dt;
        return;
      case Phase::Shutdown: fuelOn = false; break;
      default: break;
    }
    if (!fuelOn) {
      // Fuel off: the rotor runs down, then the starter spins it in bursts to blow the heat out.
      m_pump = 0;
      const bool cooling = m_egt > 115;
      // Bursts come at 8 to 9 s, 14 to 23 s, 28 to 37 s and so on while the EGT is above 115. The
      // phase ends below 110 with the rotor under 500 rpm, so the last burst has stopped and run
      // down by then.
      const bool burst = cooling && m_phaseTime > 8 && std::fmod(m_phaseTime, 14.0) < 9.0;
      m_starterOn = burst;
      const double rpmTarget = burst ? 6500 : 0;
      m_rpm += (rpmTarget - m_rpm) * (1 - std::exp(-dt / (burst ? 1.0 : 2.2)));
      // Air drawn through by the turning rotor cools the engine about five times faster than
      // standing still.
      const double tau = m_rpm > 3000 ? 14.0 : 75.0;
      m_egt += (m_plan.ambient - m_egt) * (1 - std::exp(-dt / tau));
      return;
    }
    const double rpmTarget = idle + (full - idle) * throttle / 100.0;
    // Spool-up is slow near idle and quicker at speed; spool-down is quickest.
    const double follow = rpmTarget > m_rpm ? (m_rpm < idle * 1.5 ? m_lagSpoolSlow : m_lagSpoolUp) : m_lagSpoolDown;
    m_rpm += (rpmTarget - m_rpm) * follow;
    const double frac = std::clamp((m_rpm - idle) / (full - idle), 0.0, 1.0);
    const double accelerating = std::max(0.0, rpmTarget - m_rpm);
    // The nested roots give frac to the power 0.75. Acceleration heats the exhaust above its
    // steady value and deceleration cools it.
    const double egtTarget = m_plan.egtIdle + (m_plan.egtFull - m_plan.egtIdle) * std::sqrt(frac * std::sqrt(frac)) +
                             0.0006 * accelerating - 0.0002 * std::max(0.0, m_rpm - rpmTarget);
    m_egt += (egtTarget - m_egt) * m_lagEgt;
    // From 0.8 ml/s at idle to 4.7 ml/s at full power. At idle the pump works out at 0.12 + 0.48 *
    // 0.8 = 0.504, close to the last start keyframe, so the change from one model to the other
    // shows no jump.
    const double flow = 0.8 + 3.9 * frac * std::sqrt(frac);  // ml/s
    m_pump = 0.12 + 0.48 * flow + 0.000004 * accelerating;
    m_burned += flow * dt;
  }

  // Starter spin, ignition, the hot light-up and the run-up to idle, as keyframes of (s, rpm, EGT, pump).
  void startSequence() {
    struct Key {
      double t, rpm, egt, pump;
    };
    const double amb = m_plan.ambient;
    const double peak = m_plan.egtStartPeak;
    const double idle = m_plan.rpmIdle;
    const std::array<Key, 9> keys{{{0, 0, amb, 0},
                                   {3, 5200, amb, 0},
                                   {9, 5800, amb + 90, 0.10},
                                   {14, 7200, 330, 0.18},
                                   {19, 11500, peak, 0.30},
                                   {24, 17000, peak - 40, 0.38},
                                   {33, idle * 0.85, 560, 0.50},
                                   {40, idle, m_plan.egtIdle + 25, 0.52},
                                   {kStartSeconds, idle, m_plan.egtIdle, 0.50}}};
    const double t = m_phaseTime;
    std::size_t i = 1;
    while (i + 1 < keys.size() && keys[i].t < t) ++i;
    // The loop leaves i at the first key not yet passed, or at the last one. At t = 11.5 the keys
    // are 9 and 14 s, u = 0.5, and the rpm is halfway between 5800 and 7200, 6500.
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    double u = std::clamp((t - a.t) / (b.t - a.t), 0.0, 1.0);
    // Eases in and out, so the curves have no kinks at the keyframes.
    u = u * u * (3 - 2 * u);
    m_rpm = a.rpm + (b.rpm - a.rpm) * u;
    m_egt = a.egt + (b.egt - a.egt) * u;
    m_pump = a.pump + (b.pump - a.pump) * u;
    m_starterOn = t < 24;
  }

  void stepMotion(double brake, double& curvature, double& verticalAccel) {
    const double dt = m_plan.dt;
    const double thrust = kThrustAccel * (m_rpm / m_plan.rpmMax) * (m_rpm / m_plan.rpmMax);
    curvature = 0;
    verticalAccel = 0;
    switch (m_phase) {
      case Phase::TaxiOut:
      case Phase::TaxiBack: {
        // Idle thrust lies between standing and rolling friction: 35000 of 145000 rpm gives 0.45
        // m/s2 against 0.55 and 0.22. The aircraft therefore stands still at idle, needs a burst
        // to start, and then needs brakes to hold its pace.
        const double rolling = m_speed < 0.3 ? kRolling * 2.5 : kRolling;
        m_speed = std::max(0.0, m_speed + (thrust - rolling - brake) * dt);
        const Vec d{m_routeTo.x - m_routeFrom.x, m_routeTo.y - m_routeFrom.y};
        const double total = length(d);
        // A route of almost no length has no direction; the test keeps the division by total away
        // from zero.
        if (total > 0.01) {
          m_dir = scale(d, 1 / total);
          // Progress is capped at the route's length, so the aircraft cannot roll past the target.
          m_routeDone = std::min(total, m_routeDone + m_speed * dt);
          m_pos = add(m_routeFrom, scale(m_dir, m_routeDone));
        }
        break;
      }
      case Phase::TakeoffRoll:
      case Phase::Rollout: {
        const double a = thrust - kRolling - kDrag * m_speed * m_speed - brake;
        m_speed = std::max(0.0, m_speed + a * dt);
        m_dir = m_plan.axis;
        m_pos = add(m_pos, scale(m_dir, m_speed * dt));
        // Kept for the moment of lift-off, when advancePhase() turns it into a place on the
        // racetrack.
        m_along = alongOf(m_pos);
        break;
      }
      case Phase::Airborne: fly(thrust, curvature, verticalAccel); break;
      default: m_speed = std::max(0.0, m_speed - 2.0 * dt); break;
    }
  }

  double alongOf(Vec p) const { return p.x * m_plan.axis.x + p.y * m_plan.axis.y; }

  // Position, direction and curvature at distance s along the racetrack (s = 0 at the start of the pass).
  void trackPoint(double s, Vec& pos, Vec& dir, double& k, Leg& leg) const {
    const double h = m_plan.passHalf;
    const double r = m_turnRadius;
    double a, l, ta, tl;
    // Here a and l are metres along and beside the runway, ta and tl the heading in the same
    // terms. With h = 300 and r = 150 the pass ends at s = 600, the turn away at 1071 with l =
    // 300, the far leg at 1671, and the turn back closes the lap at 2142 with a = -300 and l = 0.
    if (s < 2 * h) {
      leg = Leg::Pass;
      a = -h + s, l = 0, ta = 1, tl = 0, k = 0;
    } else if (s < 2 * h + kPi * r) {
      leg = Leg::TurnOut;
      const double phi = (s - 2 * h) / r;
      a = h + r * std::sin(phi), l = r - r * std::cos(phi);
      ta = std::cos(phi), tl = std::sin(phi), k = 1 / r;
    } else if (s < 4 * h + kPi * r) {
      leg = Leg::Far;
      a = h - (s - (2 * h + kPi * r)), l = 2 * r, ta = -1, tl = 0, k = 0;
    } else {
      leg = Leg::TurnIn;
      // The cap keeps rounding at the end of the lap from turning past the half circle.
      const double phi = std::min(kPi, (s - (4 * h + kPi * r)) / r);
      a = -h - r * std::sin(phi), l = r + r * std::cos(phi);
      ta = -std::cos(phi), tl = -std::sin(phi), k = 1 / r;
    }
    pos = fieldPoint(a, l);
    dir = add(scale(m_plan.axis, ta), scale(m_plan.side, tl));
  }

  // New leg: the pilot picks the next height and speed, now and then a low fast pass or a bunt.
  void chooseLeg(Leg leg) {
    // A push still running is dropped here, so it cannot carry over into the next leg.
    m_pushLeft = 0;
    if (m_approach) {
      switch (leg) {
        case Leg::TurnOut: m_targetAlt = 85, m_targetSpeed = 50; break;
        case Leg::Far: m_targetAlt = 65, m_targetSpeed = 44; break;
        default: break;  // the glide path takes over from the last turn
      }
      return;
    }
    switch (leg) {
      case Leg::Pass:
        if (m_noise.chance(0.35)) {
          m_targetAlt = m_noise.range(48, 58), m_targetSpeed = m_noise.range(74, 79);
        } else {
          m_targetAlt = m_noise.range(75, 110), m_targetSpeed = m_noise.range(58, 68);
        }
        break;
      case Leg::TurnOut:
        m_targetAlt = m_noise.range(105, 135), m_targetSpeed = std::max(55.0, m_targetSpeed - 6);
        break;
      case Leg::Far:
        m_targetAlt = m_noise.range(110, 148), m_targetSpeed = m_noise.range(55, 68);
        if (m_noise.chance(0.25)) m_pushLeft = 1.0;
        break;
      case Leg::TurnIn: m_targetAlt = m_noise.range(80, 115), m_targetSpeed = m_noise.range(58, 64); break;
    }
  }

  void fly(double thrust, double& curvature, double& verticalAccel) {
    const double dt = m_plan.dt;
    Vec pos, dir;
    double k;
    Leg leg;
    trackPoint(m_s, pos, dir, k, leg);

    // The climb rate follows the height error: 20 m too low asks for 5.6 m/s. The climb-out, push
    // and approach blocks below override it in that order, so their sequence decides which one
    // wins.
    double vzCommand = std::clamp(0.28 * (m_targetAlt - m_alt), -8.0, 10.0);
    double accelLimit = 0.35 * kGravity;
    if (m_climbingOut) {
      vzCommand = std::min(10.0, 0.3 * (m_targetAlt - m_alt) + 2.0);
      if (m_alt > 45 && m_speed > 52) m_climbingOut = false;
    }
    if (m_pushLeft > 0) {
      vzCommand = -13;
      accelLimit = 1.7 * kGravity;
      m_pushLeft -= dt;
    }
    if (m_approach && (leg == Leg::TurnIn || leg == Leg::Pass)) {
      // Glide path of about five degrees to the touchdown point, then the flare.
      const double rest = leg == Leg::TurnIn ? (lapLength() - m_s) + (touchdownAlong() + m_plan.passHalf)
                                             : touchdownAlong() - (m_s - m_plan.passHalf);
      // A slope of 0.09 means 18 m of height at 200 m to go.
      const double glideAlt = std::max(0.0, rest * 0.09);
      m_targetSpeed = 31 + 14 * std::clamp(rest / 600.0, 0.0, 1.0);
      // The first term is the sink rate that follows the slope at the present speed, the second
      // pulls the aircraft back onto it.
      vzCommand = std::clamp(-m_speed * 0.09 + 0.4 * (glideAlt - m_alt), -7.0, 1.5);
      // The flare: at 3 m it asks for -1.45 m/s and close to the ground for -0.4 m/s. More than
      // 150 m past the point, the next line asks for a firm -2.5 m/s to get the aircraft down.
      if (m_alt < 4) vzCommand = std::max(-1.6, -0.35 * m_alt - 0.4);
      if (rest < -150) vzCommand = -2.5;
    }

    const double vzBefore = m_vz;
    // The change of climb rate per step is limited, 0.35 g normally and 1.7 g in a push. The G
    // reading comes from the change made, not from the one asked for.
    m_vz += std::clamp(vzCommand - m_vz, -accelLimit * dt, accelLimit * dt);
    verticalAccel = (m_vz - vzBefore) / dt;
    m_alt += m_vz * dt;

    const double nh = m_speed * m_speed * k / kGravity;
    const double a =
        thrust - kDrag * m_speed * m_speed - kInducedDrag * nh * nh - kGravity * m_vz / std::max(m_speed, 20.0);
    // The floor of 20 m/s stands in for a stall, which is not modelled.
    m_speed = std::max(20.0, m_speed + a * dt);
    curvature = k;
    m_curvature = k;

    const Leg before = leg;
    m_s += m_speed * dt;
    if (m_s >= lapLength()) {
      // The old length must come off before the new radius is drawn, because lapLength() depends
      // on it. The lap starts on the straight pass, where the radius has no effect on position, so
      // the change causes no jump.
      m_s -= lapLength();
      ++m_laps;
      m_turnRadius = nextRadius();
    }
    trackPoint(m_s, pos, dir, k, leg);
    m_pos = pos;
    m_dir = dir;
    if (leg != before) {
      // The decision falls at the first turn, after at least one full lap, when one more lap would
      // cut into the landing reserve. A 2142 m lap at 60 m/s takes 36 s, so with 1560 s it comes
      // after about 1314 s.
      if (leg == Leg::TurnOut && !m_approach && m_laps >= 1 &&
          m_time + kLandingReserveSeconds + lapLength() / std::max(m_speed, 40.0) > m_plan.seconds) {
        m_approach = true;
      }
      chooseLeg(leg);
    }

    if (m_alt <= 0 && m_approach && (leg == Leg::Pass)) {
      m_alt = 0;
      // A sink rate of 0.4 m/s gives a jolt of 0.35 g. It is taken before m_vz is cleared.
      m_touchdownKick = 0.25 + std::max(0.0, -m_vz) * 0.25;
      m_vz = 0;
      m_note = "Touchdown";
      enter(Phase::Rollout);
    }
    m_alt = std::max(0.0, m_alt);
  }

  // Transitions that depend on where the aircraft is or how fast it goes.
  void advancePhase() {
    switch (m_phase) {
      case Phase::Preflight:
        if (m_phaseTime >= m_plan.preflightSeconds) enter(Phase::EngineStart);
        break;
      case Phase::EngineStart:
        if (m_phaseTime >= kStartSeconds) enter(Phase::WarmUp);
        break;
      case Phase::WarmUp:
        if (m_phaseTime >= m_plan.warmUpSeconds) {
          beginTaxi(threshold());
          enter(Phase::TaxiOut);
        }
        break;
      case Phase::TaxiOut:
        if (stoppedAtRouteEnd()) {
          m_speed = 0;
          enter(Phase::LineUp);
        }
        break;
      case Phase::LineUp:
        if (m_phaseTime >= 6) {
          m_note = "Take off";
          enter(Phase::TakeoffRoll);
        }
        break;
      case Phase::TakeoffRoll:
        if (m_speed >= m_rotateSpeed) {
          // The pass starts at -passHalf, so lifting off 50 m before the centre with passHalf =
          // 300 gives s = 250. The position then continues from the roll without a jump.
          m_s = m_along + m_plan.passHalf;
          m_climbingOut = true;
          m_targetAlt = m_noise.range(95, 120);
          m_targetSpeed = 62;
          m_vz = 0;
          enter(Phase::Airborne);
        }
        break;
      case Phase::Rollout:
        if (m_speed <= 4.0) {
          beginTaxi(m_plan.pit);
          enter(Phase::TaxiBack);
        }
        break;
      case Phase::TaxiBack:
        if (stoppedAtRouteEnd()) {
          m_speed = 0;
          enter(Phase::CoolIdle);
        }
        break;
      case Phase::CoolIdle:
        if (m_phaseTime >= 15) enter(Phase::Shutdown);
        break;
      case Phase::Shutdown:
        // Both tests are needed: a starter burst can cool the engine below 110 while the rotor
        // still turns fast.
        if (m_egt < 110 && m_rpm < 500) enter(Phase::Postflight);
        break;
      default: break;
    }
  }

  const SessionPlan& m_plan;
  Noise m_noise;
  Noise m_sensor;
  double m_cosLat = 1;
  Phase m_phase = Phase::Preflight;
  double m_time = 0, m_phaseTime = 0;
  // Points at string literals, so a sample may keep the view after the step.
  std::string_view m_note;

  double m_rpm = 0, m_egt = 0, m_pump = 0;
  bool m_starterOn = false;
  double m_burned = 0, m_tank = 5000;

  Vec m_pos, m_dir{0, 1};
  Vec m_routeFrom, m_routeTo;
  double m_routeDone = 0;
  double m_speed = 0, m_alt = 0, m_vz = 0;
  double m_along = 0, m_s = 0, m_turnRadius = 150, m_curvature = 0;
  int m_laps = 0;
  bool m_climbingOut = false, m_approach = false;
  double m_targetAlt = 100, m_targetSpeed = 60, m_pushLeft = 0;
  double m_rotateSpeed = 30;

  double m_gFiltered = 1.0, m_touchdownKick = 0;
  double m_gAlpha = 0.7;
  double m_lagSpoolSlow = 0, m_lagSpoolUp = 0, m_lagSpoolDown = 0, m_lagEgt = 0;
  double m_baroDrift = 0, m_gpsErrX = 0, m_gpsErrY = 0, m_gpsErrZ = 0;
};

// Lines a recorder or a pilot might put above the header; none starts with the header's first word.
constexpr std::array<std::string_view, 5> kPreamble{"Flight recorder data file", "Firmware 2.14", "Model: Turbine jet",
                                                    "Engine: 140 N turbine", "Pilot notes follow the data"};

double sanitizedStep(double seconds) {
  // A period under 0.05 s is replaced by 0.5, not raised to 0.05: 0.01 gives 0.5, and 100 gives
  // 60.
  if (!(seconds >= 0.05)) return 0.5;  // also catches NaN
  return std::min(seconds, 60.0);
}

// The airfield is the same for every session of a log; the weather and the pilot's choices are not.
struct Airfield {
  Vec axis, side;
  double runwayHalf = 150, passHalf = 300;
  Vec pit;
};

Airfield makeAirfield(Noise& noise) {
  Airfield f;
  const double heading = noise.range(0.0, 2 * kPi);
  // The heading runs clockwise from north: 0 gives the axis (0, 1), and with sideSign = 1 the side
  // is (1, 0), east.
  f.axis = {std::sin(heading), std::cos(heading)};
  const double sideSign = noise.chance(0.5) ? 1.0 : -1.0;
  f.side = {f.axis.y * sideSign, -f.axis.x * sideSign};
  f.runwayHalf = noise.range(130, 170);
  f.passHalf = noise.range(270, 330);
  // Pits beside the runway, on the pilots' side, away from the circuits.
  const double pitAlong = noise.range(-60, 20);
  // Negative because side points towards the circuits.
  const double pitLateral = -noise.range(40, 65);
  f.pit = {f.axis.x * pitAlong + f.side.x * pitLateral, f.axis.y * pitAlong + f.side.y * pitLateral};
  return f;
}

// The draws share one stream, so adding or moving one changes the values that follow it for the
// same seed.
SessionPlan makePlan(const FlightLogOptions& options, const Airfield& field, Noise& noise, double dt, double seconds) {
  SessionPlan p;
  p.seconds = seconds;
  p.dt = dt;
  p.fieldLat = options.fieldLat;
  p.fieldLon = options.fieldLon;
  p.fieldElevation = options.fieldElevation;
  p.axis = field.axis;
  p.side = field.side;
  p.runwayHalf = field.runwayHalf;
  p.passHalf = field.passHalf;
  p.pit = field.pit;
  p.ambient = noise.range(14, 30);
  p.rpmIdle = std::round(noise.range(34000, 36500) / 100) * 100;
  p.rpmMax = std::round(noise.range(138000, 148000) / 100) * 100;
  p.egtIdle = noise.range(440, 480);
  p.egtFull = noise.range(615, 665);
  p.egtStartPeak = noise.range(680, 725);
  p.ecuFull = noise.range(8.22, 8.38);
  p.rxBase = noise.range(5.82, 5.96);
  p.gpsLockAt = noise.range(6, 18);
  p.gpsBias = noise.range(-6, 6);
  p.preflightSeconds = noise.range(90, 150);
  p.warmUpSeconds = noise.range(15, 25);
  // Wind mostly down the runway, so the take-off runs into it.
  const double windSpeed = noise.range(1.0, 5.0);
  const double cross = noise.range(-0.4, 0.4);
  // The vector points against the take-off direction. sense() subtracts it, so the airspeed on the
  // take-off roll is higher than the ground speed.
  p.windX = -windSpeed * (field.axis.x + cross * field.side.x);
  p.windY = -windSpeed * (field.axis.y + cross * field.side.y);
  p.reserveFraction = noise.range(0.2, 0.3);
  return p;
}

// The fields must keep the order of kHeader, 18 columns with longitude before latitude. Without a
// fix the last text call fills two columns, speed and height, so the count stays the same.
void writeSample(LineWriter& w, const std::string& date, long secondsOfDay, long cycle, const Sample& s) {
  w.text(date);
  w.comma();
  w.clock(secondsOfDay);
  w.comma();
  w.integer(cycle);
  w.comma();
  w.integer(std::llround(s.rpm));
  w.comma();
  w.integer(std::llround(s.egt));
  w.comma();
  w.fixed(s.pump, 2);
  w.comma();
  w.integer(std::llround(s.throttle));
  w.comma();
  w.fixed(s.ecuBat, 2);
  w.comma();
  w.fixed(s.rxBat, 2);
  w.comma();
  w.integer(std::llround(s.fuel));
  w.comma();
  w.fixed(s.baroAlt, 1);
  w.comma();
  w.fixed(s.g, 2);
  w.comma();
  w.integer(std::llround(s.airspeed));
  w.comma();
  if (s.gpsFix) {
    w.coordinate(s.lon, 3, 'E', 'W');
    w.comma();
    w.coordinate(s.lat, 2, 'N', 'S');
    w.comma();
    w.fixed(s.gpsSpeed, 1);
    w.comma();
    w.fixed(s.gpsHeight, 1);
  } else {
    w.text(kNoFixLongitude);
    w.comma();
    w.text(kNoFixLatitude);
    w.text(",0,0");
  }
  w.comma();
  w.text(s.note);
  w.endLine();
}

// Writes the whole log into out, handing it to flush whenever a chunk is full (when flush is set).
void generate(const FlightLogOptions& options, std::string& out, const std::function<void()>& flush) {
  LineWriter w(out);
  const double dt = sanitizedStep(options.sampleSeconds);
  for (int i = 0; i < options.preambleLines; ++i) {
    // The second line gives the sample period in place of its table entry; the others go round the
    // table, so the sixth line repeats the first.
    if (i == 1) {
      char period[40];
      const auto res = std::to_chars(period, period + sizeof period, dt);
      w.text("Sample period ");
      w.text(std::string_view(period, static_cast<std::size_t>(res.ptr - period)));
      w.text(" s");
    } else {
      w.text(kPreamble[static_cast<std::size_t>(i) % kPreamble.size()]);
    }
    w.endLine();
  }
  w.text(kHeader);
  w.endLine();

  const long rows = std::max(0, options.rows);
  // 10000 rows at 0.5 s are 5000 s, which makes four sessions of 2500 rows. With no rows there is
  // one empty session, and the log is just its header.
  const long sessions = std::max(1L, static_cast<long>(std::ceil(rows * dt / kMaxSessionSeconds)));

  // The last constant keeps the streams apart: field, plan, pilot and sensors are seeded
  // separately, so more draws in one do not shift another.
  std::seed_seq fieldSeeds{options.seed, 0x41u, 0x1e1du};
  Noise calendar(fieldSeeds);
  const Airfield field = makeAirfield(calendar);
  long day = daysFromCivil(2016, 4, 16) + static_cast<long>(calendar.range(0, 150));
  long start = 10 * 3600 + static_cast<long>(calendar.range(0, 2400));  // seconds after the day's midnight

  for (long session = 0; session < sessions; ++session) {
    // The remainder goes to the first sessions: 10 rows in 3 sessions are 4, 3 and 3.
    const long sessionRows = rows / sessions + (session < rows % sessions ? 1 : 0);
    const auto sessionIndex = static_cast<unsigned>(session);
    std::seed_seq planSeeds{options.seed, sessionIndex, 0x9a7u};
    Noise planNoise(planSeeds);
    const SessionPlan plan = makePlan(options, field, planNoise, dt, sessionRows * dt);

    // A dry run tells how much fuel the flight burns, so the tank lands with the planned reserve.
    double burned = 0;
    {
      std::seed_seq pilotSeeds{options.seed, sessionIndex, 0x5e1u};
      std::seed_seq sensorSeeds{options.seed, sessionIndex, 0x5e2u};
      SessionSimulator dryRun(plan, pilotSeeds, sensorSeeds);
      for (long r = 0; r < sessionRows; ++r) dryRun.step(nullptr);
      burned = dryRun.burned();
    }
    // A burn of 2500 ml with a reserve of 0.25 needs 3333 ml, rounded up to 3400. The tank holds
    // at least 3000 ml.
    const double tank = std::max(3000.0, std::ceil(burned / (1.0 - plan.reserveFraction) / 100.0) * 100.0);

    // The pilot seeds must match those of the dry run, or the tank would be sized for a different
    // flight.
    std::seed_seq pilotSeeds{options.seed, sessionIndex, 0x5e1u};
    std::seed_seq sensorSeeds{options.seed, sessionIndex, 0x5e2u};
    SessionSimulator sim(plan, pilotSeeds, sensorSeeds);
    sim.setTank(tank);
    long shownDay = -1;
    std::string date;
    for (long r = 0; r < sessionRows; ++r) {
      // The small addition keeps a product that rounds to just under a whole second from showing
      // the second before. The clock may pass 86400, and the row's date then moves to the next
      // day.
      const long clock = start + static_cast<long>(std::floor(r * dt + 1e-9));
      const long rowDay = day + clock / 86400;
      if (rowDay != shownDay) {
        shownDay = rowDay;
        date = dateText(rowDay);
      }
      Sample sample;
      sim.step(&sample);
      writeSample(w, date, clock % 86400, r + 1, sample);
      // Tested between rows, when the line writer holds nothing back.
      if (flush && out.size() >= kFlushBytes) flush();
    }

    // Refuel and rest between flights; no flying after the evening.
    start += static_cast<long>(std::ceil(sessionRows * dt)) + static_cast<long>(planNoise.range(1200, 2700));
    day += start / 86400;
    start %= 86400;
    if (start > 18 * 3600 + 1800) {
      ++day;
      start = 10 * 3600 + static_cast<long>(planNoise.range(0, 2400));
    }
  }
}

}  // namespace

void writeFlightLog(std::ostream& out, const FlightLogOptions& options) {
  std::string buffer;
  // The extra 4096 bytes take the row that crosses the flush limit, so the buffer need not grow
  // for it.
  buffer.reserve(kFlushBytes + 4096);
  generate(options, buffer, [&] {
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    buffer.clear();
  });
  // Writes what is left after the last flush. Stream errors are not reported here; the caller must
  // check the stream.
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
}

std::string flightLogText(const FlightLogOptions& options) {
  std::string text;
  text.reserve(static_cast<std::size_t>(std::max(0, options.rows)) * 140 + 1024);
  generate(options, text, {});
  return text;
}

bool writeFlightLogFile(const std::string& path, const FlightLogOptions& options) {
  // Written beside the target and renamed over it, so a failed run never leaves half a log.
  const std::filesystem::path target(path);
  std::filesystem::path partial = target;
  partial += ".part";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    writeFlightLog(file, options);
    // Buffered data reaches the disk at the latest here, so a full disk may show up only now. The
    // stream is therefore tested after closing and before the rename.
    file.close();
    if (!file) {
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, target, error);
  if (error) {
    std::filesystem::remove(partial, error);
    return false;
  }
  return true;
}

}  // namespace samples
