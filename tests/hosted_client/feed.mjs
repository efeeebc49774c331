// What a listener receives, in order, to be awaited as a stream: next(check) resolves
// with the first value kept or still to come that passes the check, dropping the ones
// before it; it rejects when none comes within the limit. The limit is a guard; nothing
// here waits on time.
export class Feed {
  constructor(what = 'event') {
    this.what = what;
    this.items = [];
    this.waiter = null;
    this.passed = []; // what the waiting check let go by, for the failure message
  }

  push(value) {
    const w = this.waiter;
    if (!w) {
      this.items.push(value);
    } else if (w.check(value)) {
      this.waiter = null;
      clearTimeout(w.guard);
      w.resolve(value);
    } else {
      this.passed.push(value);
    }
  }

  // A listener that pushes its first argument.
  get listener() {
    return (value) => this.push(value);
  }

  next(check = () => true, limitMs = 5000) {
    if (this.waiter) throw new Error(`${this.what}: one wait at a time`);
    while (this.items.length > 0) {
      const value = this.items.shift();
      if (check(value)) return Promise.resolve(value);
    }
    this.passed = [];
    return new Promise((resolve, reject) => {
      const waiter = { check, resolve };
      waiter.guard = setTimeout(() => {
        this.waiter = null;
        reject(new Error(`no ${this.what} within ${limitMs} ms (went by: ${JSON.stringify(this.passed).slice(0, 400)})`));
      }, limitMs);
      this.waiter = waiter;
    });
  }
}
