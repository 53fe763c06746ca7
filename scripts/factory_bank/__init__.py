"""The factory bank generator, run by scripts/make_factory_bank.py. Where things are:

- presets/<category>.py: the recipes, one module per category in bank order (init, bass, lead, pad,
  pluck, keys, organ, brass, bell, arp, drone, perc, fx): the category's base, its claim, and one
  preset("CATEGORY - Name", "Description.", BASE, ...) call per preset;
- recipe.py: the recipe language (osc, filter1, lfo, vibrato, chorus, reverb, eq, arp, ...);
- claims.py: what a preset promises (in_key, evolves, brightens, ...), the rules that set a claim's
  bound from its measure, and the presets free of a bank-wide check;
- measured.json (read and written by measured.py): the level trims and claim measures taken from
  the plug-in by scripts/bank_report.sh; never edited by hand, --retrim and --rebound write it;
- estimator.py: the loudness model that sets "volume" before the trims;
- levels.py: the level targets and how a trim reaches "volume" and "outputVolume";
- layout.py: the plug-in's parameters, read from the build's parameter dump;
- records.py: the records, the bank file and the claims file;
- switched_off.py: the scratch bank with each claimed feature switched off.

To change a preset: edit its preset(...) call in presets/<category>.py, then
    python3 scripts/make_factory_bank.py                 (needs a build: scripts/build.sh)
    scripts/bank_report.sh "Name"                        (hear and measure it; spectrograms)
and, when its level or its claim's measure moved:
    scripts/bank_report.sh
    python3 scripts/make_factory_bank.py --retrim build/bank-report/levels.tsv
    python3 scripts/make_factory_bank.py --rebound build/bank-report/claims.tsv
    python3 scripts/make_factory_bank.py
The build's FactoryBankGeneratorMatchesLayout test fails until the committed bank is regenerated.
"""
