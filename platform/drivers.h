// The graphics drivers held in the program, as the program hands them to RegisterBGIdriver.
#pragma once

struct DriverImage {
  char magic[4];  // DriverMagic
  char name[8];   // the library's name for the driver, such as "EGAVGA"
  int adapter;    // what the driver drives
};

constexpr char DriverMagic[4] = {'V', 'K', 'D', 'V'};

// The adapters the drivers drive; the screen of this program is always the VGA one.
enum Adapter { CgaAdapter = 1, EgaVgaAdapter, HercAdapter, AttAdapter, Pc3270Adapter };

extern const DriverImage CgaDriverImage;
extern const DriverImage EgaVgaDriverImage;
extern const DriverImage HercDriverImage;
extern const DriverImage AttDriverImage;
extern const DriverImage Pc3270DriverImage;
