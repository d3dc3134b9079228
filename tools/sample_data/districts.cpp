/*
 * Holds the fixed facts about three Seoul districts and hands them out through districts(). The
 * tables build on each other: station and road names first, then a table of dongs per district
 * whose rows refer to those names, then kDistricts, whose rows refer to the dong tables. All of it
 * is constexpr data at namespace scope, so the views stay valid for the whole run. Other code
 * finds entries by position, as descriptions.cpp does with
 * dongs[building.dong].stations[building.station], so reordering a list changes what a kept index
 * names.
 */
#include "districts.h"

#include <array>

namespace parvela::sample_data {
namespace {

// Each station list holds one to three names. None may be empty, since descriptions.cpp picks a
// station by index for every building. The size stands in the type and must change with the names:
// one name too few would leave an empty name at the end.
constexpr std::array<std::string_view, 3> kYeoksamStations{"역삼역", "강남역", "선릉역"};
constexpr std::array<std::string_view, 3> kSamseongStations{"삼성역", "선정릉역", "봉은사역"};
constexpr std::array<std::string_view, 3> kNonhyeonStations{"신논현역", "논현역", "학동역"};
constexpr std::array<std::string_view, 2> kSinsaStations{"신사역", "압구정로데오역"};
constexpr std::array<std::string_view, 2> kCheongdamStations{"청담역", "강남구청역"};
constexpr std::array<std::string_view, 3> kDaechiStations{"대치역", "한티역", "학여울역"};
constexpr std::array<std::string_view, 3> kDogokStations{"도곡역", "매봉역", "양재역"};
constexpr std::array<std::string_view, 3> kGaepoStations{"개포동역", "대모산입구역", "구룡역"};
constexpr std::array<std::string_view, 1> kApgujeongStations{"압구정역"};
// Shared by four dongs below: 수서동, 세곡동, 자곡동 and 율현동. A change here reaches all four.
constexpr std::array<std::string_view, 1> kSuseoStations{"수서역"};
constexpr std::array<std::string_view, 2> kIrwonStations{"일원역", "대청역"};

// Unlike the stations, every dong has a road list of its own. A long road is repeated in each list
// it belongs to: 논현로 stands in four of the Gangnam lists.
constexpr std::array<std::string_view, 5> kYeoksamRoads{"테헤란로", "논현로", "언주로", "역삼로", "강남대로"};
constexpr std::array<std::string_view, 5> kNonhyeonRoads{"논현로", "학동로", "강남대로", "언주로", "도산대로"};
constexpr std::array<std::string_view, 4> kSamseongRoads{"테헤란로", "봉은사로", "영동대로", "삼성로"};
constexpr std::array<std::string_view, 3> kSinsaRoads{"도산대로", "압구정로", "강남대로"};
constexpr std::array<std::string_view, 4> kDaechiRoads{"삼성로", "남부순환로", "영동대로", "도곡로"};
constexpr std::array<std::string_view, 4> kCheongdamRoads{"도산대로", "압구정로", "삼성로", "영동대로"};
constexpr std::array<std::string_view, 3> kDogokRoads{"도곡로", "남부순환로", "언주로"};
constexpr std::array<std::string_view, 3> kGaepoRoads{"개포로", "논현로", "양재대로"};
constexpr std::array<std::string_view, 2> kApgujeongRoads{"압구정로", "논현로"};
constexpr std::array<std::string_view, 2> kIrwonRoads{"일원로", "양재대로"};
constexpr std::array<std::string_view, 2> kSuseoRoads{"광평로", "밤고개로"};
constexpr std::array<std::string_view, 2> kSegokRoads{"헌릉로", "밤고개로"};
constexpr std::array<std::string_view, 2> kJagokRoads{"자곡로", "헌릉로"};
constexpr std::array<std::string_view, 2> kYulhyeonRoads{"밤고개로", "헌릉로"};

// The outer braces are for std::array and the inner ones for the array inside it. In each row the
// station list comes before the road list; both are arrays of names, so take care not to swap
// them. The whole numbers in the fourth column add up to 100 over the table, from 18 for 역삼동 down
// to 1 for 율현동.
constexpr std::array<Dong, 14> kGangnamDongs{{
    {"역삼동", 37.5006, 127.0364, 18, kYeoksamStations, kYeoksamRoads},
    {"논현동", 37.5112, 127.0283, 14, kNonhyeonStations, kNonhyeonRoads},
    {"삼성동", 37.5106, 127.0596, 12, kSamseongStations, kSamseongRoads},
    {"신사동", 37.5240, 127.0226, 10, kSinsaStations, kSinsaRoads},
    {"대치동", 37.4993, 127.0617, 10, kDaechiStations, kDaechiRoads},
    {"청담동", 37.5250, 127.0490, 8, kCheongdamStations, kCheongdamRoads},
    {"도곡동", 37.4885, 127.0455, 6, kDogokStations, kDogokRoads},
    {"개포동", 37.4813, 127.0660, 5, kGaepoStations, kGaepoRoads},
    {"압구정동", 37.5302, 127.0300, 5, kApgujeongStations, kApgujeongRoads},
    {"일원동", 37.4905, 127.0850, 3, kIrwonStations, kIrwonRoads},
    {"수서동", 37.4875, 127.1020, 3, kSuseoStations, kSuseoRoads},
    {"세곡동", 37.4650, 127.1050, 3, kSuseoStations, kSegokRoads},
    {"자곡동", 37.4740, 127.0985, 2, kSuseoStations, kJagokRoads},
    {"율현동", 37.4710, 127.1110, 1, kSuseoStations, kYulhyeonRoads},
}};

constexpr std::array<std::string_view, 3> kMiaStations{"미아역", "미아사거리역", "삼양사거리역"};
// A station index means something only together with its dong: 미아역 is at 1 here but at 0 in
// kMiaStations.
constexpr std::array<std::string_view, 2> kBeonStations{"수유역", "미아역"};
constexpr std::array<std::string_view, 3> kSuyuStations{"수유역", "가오리역", "4·19민주묘지역"};
constexpr std::array<std::string_view, 2> kUiStations{"북한산우이역", "솔밭공원역"};

constexpr std::array<std::string_view, 3> kMiaRoads{"도봉로", "삼양로", "솔매로"};
constexpr std::array<std::string_view, 3> kBeonRoads{"한천로", "오패산로", "덕릉로"};
// "4.19로" is written with a full stop, while the station "4·19민주묘지역" above has a middle dot, so a
// text search for one spelling misses the other.
constexpr std::array<std::string_view, 4> kSuyuRoads{"도봉로", "인수봉로", "4.19로", "한천로"};
constexpr std::array<std::string_view, 2> kUiRoads{"삼양로", "삼각산로"};

// The fourth column adds up to 100 here too: 40 + 20 + 30 + 10.
constexpr std::array<Dong, 4> kGangbukDongs{{
    {"미아동", 37.6130, 127.0275, 40, kMiaStations, kMiaRoads},
    {"번동", 37.6345, 127.0325, 20, kBeonStations, kBeonRoads},
    {"수유동", 37.6380, 127.0200, 30, kSuyuStations, kSuyuRoads},
    {"우이동", 37.6600, 127.0120, 10, kUiStations, kUiRoads},
}};

// Neighbouring dongs may name the same station: 강동역 is in this list and the next, and 굽은다리역 serves
// both 길동 and 명일동.
constexpr std::array<std::string_view, 2> kCheonhoStations{"천호역", "강동역"};
constexpr std::array<std::string_view, 2> kSeongnaeStations{"강동구청역", "강동역"};
constexpr std::array<std::string_view, 2> kGilStations{"길동역", "굽은다리역"};
constexpr std::array<std::string_view, 2> kDunchonStations{"둔촌동역", "둔촌오륜역"};
constexpr std::array<std::string_view, 1> kAmsaStations{"암사역"};
constexpr std::array<std::string_view, 2> kMyeongilStations{"명일역", "굽은다리역"};
constexpr std::array<std::string_view, 1> kGodeokStations{"고덕역"};
constexpr std::array<std::string_view, 1> kSangilStations{"상일동역"};
constexpr std::array<std::string_view, 1> kGangilStations{"강일역"};

constexpr std::array<std::string_view, 3> kCheonhoRoads{"천호대로", "올림픽로", "구천면로"};
constexpr std::array<std::string_view, 3> kSeongnaeRoads{"성내로", "천호대로", "올림픽로"};
constexpr std::array<std::string_view, 3> kGilRoads{"양재대로", "천호대로", "진황도로"};
constexpr std::array<std::string_view, 2> kDunchonRoads{"양재대로", "강동대로"};
constexpr std::array<std::string_view, 3> kAmsaRoads{"올림픽로", "상암로", "고덕로"};
constexpr std::array<std::string_view, 3> kMyeongilRoads{"명일로", "양재대로", "고덕로"};
constexpr std::array<std::string_view, 2> kGodeokRoads{"고덕로", "동남로"};
constexpr std::array<std::string_view, 2> kSangilRoads{"상일로", "고덕로"};
constexpr std::array<std::string_view, 2> kGangilRoads{"고덕로", "상일로"};

// Again 100 in the fourth column: 25 + 20 + 12 + 8 + 10 + 9 + 7 + 5 + 4.
constexpr std::array<Dong, 9> kGangdongDongs{{
    {"천호동", 37.5420, 127.1270, 25, kCheonhoStations, kCheonhoRoads},
    {"성내동", 37.5300, 127.1280, 20, kSeongnaeStations, kSeongnaeRoads},
    {"길동", 37.5370, 127.1400, 12, kGilStations, kGilRoads},
    {"둔촌동", 37.5270, 127.1390, 8, kDunchonStations, kDunchonRoads},
    {"암사동", 37.5510, 127.1300, 10, kAmsaStations, kAmsaRoads},
    {"명일동", 37.5500, 127.1450, 9, kMyeongilStations, kMyeongilRoads},
    {"고덕동", 37.5560, 127.1550, 7, kGodeokStations, kGodeokRoads},
    {"상일동", 37.5500, 127.1660, 5, kSangilStations, kSangilRoads},
    {"강일동", 37.5630, 127.1740, 4, kGangilStations, kGangilRoads},
}};

// The order matters: day_files.cpp takes district number 1 as Gangbuk, its position here, and
// keeps per-day figures for numbers 0 to 2. The file names are spelled out in full because they
// follow no single pattern: the parking file has "강남구" and "강동구" but only "강북", and the Gangnam
// contract file carries no district name at all.
constexpr std::array<DistrictFacts, 3> kDistricts{{
    {"강남구", "nam", "gangnam(light).csv.gz", "detail_database.csv.gz", "강남구주차인프라.xlsx",
     "계약완료추정데이터베이스.xlsx", "11680", kGangnamDongs, 0.60, 6.0, 16.0},
    {"강북구", "buk", "gangbuk(light).csv.gz", "detail_database_buk.csv.gz", "강북주차인프라.xlsx",
     "계약완료추정데이터베이스(강북).xlsx", "11305", kGangbukDongs, 0.12, 3.0, 8.0},
    {"강동구", "dong", "gangdong(light).csv.gz", "detail_database_dong.csv.gz", "강동구주차인프라.xlsx",
     "계약완료추정데이터베이스(강동).xlsx", "11740", kGangdongDongs, 0.28, 4.0, 10.0},
}};

}  // namespace

// A view of the static table, so callers own nothing and may keep it; valid indexes are 0 to 2.
std::span<const DistrictFacts> districts() { return kDistricts; }

}  // namespace parvela::sample_data
