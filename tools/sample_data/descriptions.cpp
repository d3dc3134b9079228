/*
 * Composes a listing's description from an opening, its prices, a floor sentence, stock phrases
 * and a closing line naming the brokerage. The facts come from the listing and its building, while
 * the RandomSource picks the opening, the phrases and the breaks between them. The same listing
 * with the same state of the source therefore gives the same text, and an added or moved draw
 * changes the texts that follow.
 */
#include "descriptions.h"

#include <array>
#include <string_view>

#include "listings/tables/units.h"
#include "number_text.h"

namespace parvela::sample_data {
namespace {

// Checked before each phrase is added, so the last phrase and the closing line go beyond it.
constexpr size_t kTargetCharacters = 280;

// Phrases are picked by position, so reordering them changes the generated texts. The size must
// match the list: too few entries would leave empty phrases at the end.
constexpr std::array<std::string_view, 26> kPhrases{
    "권리금 없음, 즉시 입주 가능합니다.",
    "엘리베이터 있고 건물 관리 잘 되어 있습니다.",
    "신축 건물로 내부 인테리어 깔끔합니다.",
    "코너 자리라 가시성 우수합니다.",
    "대로변 전면 통유리, 간판 노출 좋습니다.",
    "화장실 내부 남녀 분리, 냉난방기 설치되어 있습니다.",
    "사무실, 학원, 병원, 카페 등 다양한 업종 추천합니다.",
    "렌트프리 협의 가능합니다.",
    "층고 높고 기둥 없는 구조라 공간 활용도 좋습니다.",
    "24시간 출입 가능, 보안 시스템 완비되어 있습니다.",
    "리모델링 완료, 바닥 데코타일 시공되어 있습니다.",
    "주변 오피스 밀집 지역으로 직장인 수요 풍부합니다.",
    "전기 용량 충분하며 별도 증설 가능합니다.",
    "주차 무료 1대 지원, 방문 주차 가능합니다.",
    "실사진 그대로이며 허위매물 아닙니다.",
    "입주일 협의 가능, 빠른 계약 원하시면 연락주세요.",
    "채광 좋고 환기 잘 되는 남향 구조입니다.",
    "역세권 입지로 출퇴근 편리합니다.",
    "기존 인테리어 그대로 사용 가능하여 초기 비용 절감됩니다.",
    "탕비실, 회의실 구획되어 있습니다.",
    "건물주 직접 관리, 하자 보수 신속합니다.",
    "유동인구 많은 먹자골목 입구입니다.",
    "법인 사무실, 스타트업 추천드립니다.",
    "주변 대형 빌딩 많아 점심 상권 활발합니다.",
    "천장 에어컨 4대, 개별 냉난방입니다.",
    "문의 주시면 친절하게 상담해드리겠습니다.",
};

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "역" has three bytes and
// counts as 1.
size_t characters(std::string_view utf8) {
  size_t count = 0;
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

std::string space_kind(const Listing& listing) {
  if (listing.span == Span::whole_building) return "통건물";
  if (listing.span == Span::several_floors) return "복층 사무실";
  return listing.floor == 1 ? "1층 상가" : listing.floor < 0 ? "지하 근린생활시설" : "사무실";
}

std::string opening(const District& district, const Listing& listing, RandomSource& random) {
  const Building& building = district.building_of(listing);
  const std::string station(district.facts->dongs[building.dong].stations[building.station]);
  // Starts at 1 minute and adds one per 80 of distance, so 240 gives 4.
  const std::string minutes = std::to_string(1 + building.station_distance / 80);
  switch (random.between(0, 2)) {
    case 0: return station + " 도보 " + minutes + "분 역세권 " + space_kind(listing) + " 임대합니다.";
    case 1: return std::string(district.dong_of(building)) + " 대로변 코너 " + space_kind(listing) + " 매물입니다.";
    default: return station + " 초역세권, 유동인구 많은 " + space_kind(listing) + "입니다.";
  }
}

std::string floor_words(const Listing& listing) {
  if (listing.span == Span::whole_building) return "건물 전체 통임대로 사옥 용도 추천합니다.";
  // Tested before several_floors, so a listing of several floors that starts in the basement gets
  // this sentence; floor -2 reads "지하 2층".
  if (listing.floor < 0) return "지하 " + std::to_string(-listing.floor) + "층이지만 환기 잘 되고 습기 없습니다.";
  if (listing.span == Span::several_floors)
    return std::to_string(listing.floor) + "층부터 복층 구조로 활용도 높습니다.";
  return std::to_string(listing.floor) + "층 위치로 채광 좋습니다.";
}

std::string prices(const Listing& listing) {
  // The cast drops the fraction: 100 square metres, about 30.2 pyeong, is written as 30.
  std::string text =
      "전용 " + std::to_string(static_cast<int>(listing.exclusive_area / listings::kSquareMetresPerPyeong)) +
      "평, 보증금 " + std::to_string(listing.deposit) + "만원 / 월세 " + std::to_string(listing.rent) + "만원";
  const std::string fee = decimal_text(listing.fee, 1);
  return text + (fee.empty() ? ", 관리비 실비 정산." : ", 관리비 " + fee + "만원 별도.");
}

}  // namespace

std::string listing_description(const District& district, const Listing& listing, RandomSource& random) {
  // Only opening draws from random, so the order in which the operands are evaluated cannot change
  // the result.
  std::string text = opening(district, listing, random) + " " + prices(listing) + " " + floor_words(listing);
  // Phrases in a drawn order without repeats, until the text is long enough.
  std::array<uint8_t, kPhrases.size()> order;
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint8_t>(i);
  for (size_t i = 0; i < order.size() && characters(text) < kTargetCharacters; ++i) {
    // One step of a Fisher-Yates shuffle: swaps a phrase from position i or later into position i.
    // Earlier positions are not touched again, so no phrase repeats.
    std::swap(order[i], order[static_cast<size_t>(random.between(static_cast<int64_t>(i), order.size() - 1))]);
    text += random.chance(0.2) ? "\n" : " ";
    text += kPhrases[order[i]];
  }
  return text + " " + brokerages()[listing.brokerage] + " 문의 환영합니다.";
}

}  // namespace parvela::sample_data
