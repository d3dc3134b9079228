/*
 * Holds the sign-up page as one constant string of HTML with its style and script inline.
 * Submitting the form only uncovers the hidden notice paragraph, and the handler's "return false"
 * keeps the browser from sending the fields.
 */
#include "register_page.h"

namespace parvela::devserver {

// The extern declaration in the header gives this constant external linkage; without it, a const
// at namespace scope would be visible in this source file alone.
const std::string_view register_page_html = R"html(<!DOCTYPE html>
<html lang="ko">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Parvela 회원가입</title>
<style>
  body { font-family: "Malgun Gothic", "Nanum Gothic", sans-serif; max-width: 32rem; margin: 3rem auto; padding: 0 1rem; }
  label { display: block; margin-top: 0.8rem; }
  input { width: 100%; padding: 0.3rem; }
  button { margin-top: 1.2rem; padding: 0.4rem 1.2rem; }
</style>
</head>
<body>
<h1>Parvela 회원가입</h1>
<p>Parvela 계정은 소속 회사의 관리자가 만듭니다. 계정이 필요하면 회사 관리자에게 요청해주세요.</p>
<p>아래 양식은 관리자에게 전달할 내용을 정리하는 용도이며, 제출해도 계정이 만들어지지 않습니다.</p>
<form onsubmit="document.getElementById('notice').hidden = false; return false;">
  <label for="company">회사명</label>
  <input id="company" name="company" autocomplete="organization">
  <label for="name">이름</label>
  <input id="name" name="name" autocomplete="name">
  <label for="email">이메일</label>
  <input id="email" name="email" type="email" autocomplete="email">
  <button type="submit">가입 요청</button>
</form>
<p id="notice" hidden>입력한 내용을 회사 관리자에게 전달해주세요.</p>
</body>
</html>
)html";

}  // namespace parvela::devserver
