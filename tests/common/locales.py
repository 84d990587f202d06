"""The user's language for the programs a suite runs: a locale such as
ja_JP.UTF-8, made with localedef into a folder of the suite's own when the
system lacks it, and an environment in which LANG alone sets the language."""
import os
import subprocess

JAPANESE = "ja_JP.UTF-8"


def locale_path(locale, folder):
    """The LOCPATH under which `locale` ("ja_JP.UTF-8") exists: None when the
    system has it, else `folder`, where localedef makes it the first time."""
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True, check=True).stdout.split()
    if locale in listed or locale.replace("UTF-8", "utf8") in listed:
        return None
    if not os.path.isdir(os.path.join(folder, locale)):
        os.makedirs(folder, exist_ok=True)
        language, charset = locale.split(".")
        subprocess.run(["localedef", "-i", language, "-f", charset, os.path.join(folder, locale)], check=True,
                       capture_output=True, timeout=120)
    return folder


def lang_env(lang, locpath=None):
    """This process's environment with LANG=`lang` its one language setting
    (no LC_*, LANGUAGE or LOCPATH of the caller's, which would win over it
    or point elsewhere), and LOCPATH=`locpath` when one is given."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("LC_") and k not in ("LANGUAGE", "LANG", "LOCPATH")}
    env["LANG"] = lang
    if locpath:
        env["LOCPATH"] = locpath
    return env
