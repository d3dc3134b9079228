// The pages as the program serves them: published in its page server (on
// loopback, under its token), their assets beside them, and the workbook
// that "엑셀로 저장" asks the server for.
import assert from "node:assert/strict";
import {spawn} from "node:child_process";
import {readFile} from "node:fs/promises";
import {after, before, describe, test} from "node:test";

import {have_chromium, start} from "./support.mjs";

// make_test_pages in its serving mode: the address of each page by name.
async function program_server(stack) {
  const server = spawn(process.env.PARVELA_MAKE_TEST_PAGES,
                       [stack.folder, `${stack.tiles.origin}/{z}/{x}/{y}.png`, "--serve"],
                       {stdio: ["pipe", "pipe", "inherit"]});
  const addresses = {};
  let text = "";
  await new Promise((done, fail) => {
    server.on("exit", code => fail(new Error(`the page server ended (${code})`)));
    server.stdout.on("data", chunk => {
      text += chunk;
      for (const line of text.split("\n").slice(0, -1)) {
        const [name, address] = line.split(" ");
        if (name === "ready") return done();
        addresses[name] = address;
      }
    });
  });
  return {addresses, stop: () => server.stdin.end()};
}

describe("pages served by the program", {skip: !have_chromium && "chromium is not installed"}, () => {
  let stack, served;
  before(async () => {
    stack = await start();
    served = await program_server(stack);
  });
  after(async () => {
    served?.stop();
    await stack?.close();
  });

  test("a served page shows its markers and list and saves its workbook", async () => {
    const address = served.addresses.list;
    assert.match(address, /^http:\/\/127\.0\.0\.1:\d+\/[^/]+\/list\.html$/);
    const context = await stack.browser.newContext({acceptDownloads: true});
    const tab = await context.newPage();
    const errors = [];
    tab.on("pageerror", error => errors.push(String(error)));
    await tab.goto(address);
    await tab.waitForFunction(() => document.body.dataset.placed === "50");
    assert.match(await tab.locator(".panel-head .count").textContent(), /^50건 \(매물 49개\)/);

    await tab.locator(".heading", {hasText: "월세"}).click();
    const download = tab.waitForEvent("download");
    await tab.getByRole("button", {name: "엑셀로 저장"}).click();
    const workbook = await download;
    assert.equal(await workbook.failure(), null);
    assert.equal(workbook.suggestedFilename(), "list.xlsx");
    const bytes = await readFile(await workbook.path());
    assert.equal(bytes.subarray(0, 2).toString(), "PK");  // a zip archive, as an XLSX workbook is
    assert.deepEqual(errors, []);
    await context.close();
  });
});
