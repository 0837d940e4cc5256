#!/usr/bin/python3
"""plaxit-map's page in headless Chromium (Debian's chromium,
chromium-driver and python3-selenium), for the figures and the picture
the README shows.

  page_browser.py bench PLAXIT-MAP [COUNT]
      writes the page of a made-up level of COUNT records (100000), opens
      it from disk, and reports how long it took to be ready and how long
      pan and zoom steps take to draw (each the median and the slowest of
      its runs)
  page_browser.py picture PLAXIT-MAP LEVEL PNG
      the page of LEVEL with its jeep found and dragged, as PNG
"""
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "process"))


def browser(width=1280, height=860):
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--window-size=%d,%d" % (width, height),
                     "--hide-scrollbars"):
        options.add_argument(argument)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def open_page(driver, page):
    started = time.perf_counter()
    driver.get(page.as_uri())
    while not driver.execute_script("return document.body && document.body.dataset.ready"):
        time.sleep(0.01)
    return time.perf_counter() - started


def steps(driver, script, runs):
    times = [driver.execute_script(script) for _ in range(runs)]
    return statistics.median(times), max(times)


def bench(plaxit_map, count):
    from make_map_level import map_level
    work = pathlib.Path(tempfile.mkdtemp(prefix="plaxit-page-"))
    try:
        level = work / ("rec%d.level" % count)
        level.write_bytes(map_level(count))
        started = time.perf_counter()
        subprocess.run([plaxit_map, "--html", str(level)], check=True, stdout=subprocess.DEVNULL)
        written = time.perf_counter() - started
        page = pathlib.Path(str(level) + ".html")
        driver = browser()
        try:
            wall = open_page(driver, page)
            script = float(driver.execute_script("return document.body.dataset.ready"))
            print("%d records, page of %.1f MB written in %.2f s" %
                  (count, page.stat().st_size / 1e6, written))
            print("ready: %.2f s from opening the file (%.2f s by the page's clock)" %
                  (wall, script / 1000))
            phases = driver.execute_script("return plaxitPage.phases")
            print("  by the page's clock: script starts %.2f s, data read %.2f s, "
                  "index built %.2f s, drawn %.2f s" % tuple(
                      phases[k] / 1000 for k in ("script", "parsed", "indexed", "ready")))
            print("whole view: %.1f ms" % driver.execute_script("return plaxitPage.draw()"))
            # Each series starts from the whole map; a pan goes to and fro,
            # so that the view stays over the level.
            for name, call in (
                    ("pan step (50 px)", "return plaxitPage.pan(window.way = -(window.way || 50), 0)"),
                    ("zoom in step (x1.25)", "return plaxitPage.zoom(1.25)"),
                    ("zoom out step (/1.25)", "return plaxitPage.zoom(0.8)")):
                driver.execute_script("plaxitPage.home()")
                median, worst = steps(driver, call, 20)
                print("%s: median %.1f ms, slowest %.1f ms" % (name, median, worst))
        finally:
            driver.quit()
    finally:
        shutil.rmtree(work)


def picture(plaxit_map, level, png):
    work = pathlib.Path(tempfile.mkdtemp(prefix="plaxit-page-"))
    try:
        copy = work / os.path.basename(level)
        shutil.copy(level, copy)
        subprocess.run([plaxit_map, "--html", str(copy)], check=True, stdout=subprocess.DEVNULL)
        driver = browser()
        try:
            driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "deny"})
            open_page(driver, pathlib.Path(str(copy) + ".html"))
            box = driver.find_element(By.ID, "find")
            box.send_keys("jeep", Keys.ENTER)
            x, y = driver.execute_script(
                "return plaxitPage.screenOf(Number(document.querySelector('#records .record')"
                ".dataset.number))")
            actions = ActionBuilder(driver)
            actions.pointer_action.move_to_location(round(x), round(y)).pointer_down()
            actions.pointer_action.move_to_location(round(x) + 90, round(y) - 60).pointer_up()
            actions.perform()
            driver.find_element(By.ID, "save").click()
            driver.get_screenshot_as_file(str(png))
        finally:
            driver.quit()
    finally:
        shutil.rmtree(work)


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "bench":
        bench(sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 100000)
    elif len(sys.argv) == 5 and sys.argv[1] == "picture":
        picture(sys.argv[2], sys.argv[3], pathlib.Path(sys.argv[4]).resolve())
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
